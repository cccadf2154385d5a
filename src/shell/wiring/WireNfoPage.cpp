// Reactions of Command7/8/9/11, Option2/4, Check1.

#include "shell/Form1.h"

namespace zarvo {

void Form1::wireNfoPage()
{
    // Nothing yet: the controls exist and hold their job fields.
}

} // namespace zarvo
