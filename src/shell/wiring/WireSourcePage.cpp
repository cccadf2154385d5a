// Reactions of Command2, Check2, Drive1, Label9/Label13.

#include "shell/Form1.h"

namespace zarvo {

void Form1::wireSourcePage()
{
    // Nothing yet: the controls exist and hold their job fields.
}

} // namespace zarvo
