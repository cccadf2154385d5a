// Reactions of the File menu's zheader.

#include "shell/Form1.h"

namespace zarvo {

void Form1::wireZipComment()
{
    // Nothing yet: the controls exist and hold their job fields.
}

} // namespace zarvo
