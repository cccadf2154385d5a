// Reactions of Command10, VScroll1/SSPanel6/Label19, Option7/8, Text3 tooltip.

#include "shell/Form1.h"

namespace zarvo {

void Form1::wireZipPage()
{
    // Nothing yet: the controls exist and hold their job fields.
}

} // namespace zarvo
