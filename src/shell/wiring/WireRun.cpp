// Starting a run from "Zarvo!" and the pop-up's `zarvo`; the progress page.

#include "shell/Form1.h"

namespace zarvo {

void Form1::wireRun()
{
}

void Form1::startRun()
{
    showProgressPage();
}

} // namespace zarvo
