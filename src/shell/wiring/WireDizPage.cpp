// Reactions of Command3..6, Option1/3.

#include "shell/Form1.h"

namespace zarvo {

void Form1::wireDizPage()
{
    // Nothing yet: the controls exist and hold their job fields.
}

} // namespace zarvo
