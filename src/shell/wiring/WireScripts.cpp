// Reactions of the File menu's open and save.

#include "shell/Form1.h"

namespace zarvo {

void Form1::wireScripts()
{
    // Nothing yet: the controls exist and hold their job fields.
}

} // namespace zarvo
