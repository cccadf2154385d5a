// Reactions of Command1, Command14.

#include "shell/Form1.h"

namespace zarvo {

void Form1::wireSkipPage()
{
    // Nothing yet: the controls exist and hold their job fields.
}

} // namespace zarvo
