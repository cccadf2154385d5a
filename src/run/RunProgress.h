#pragma once
// The zip writer's events shown on the progress page: the file being added
// in the file label (lower case), its completion in the bar, and the window's own
// events handled meanwhile so that Abort and Exit can be clicked.

#include "platform/ZipWriter.h"
#include "run/RunView.h"

namespace zarvo {

ZipEvents ProgressEvents(RunView& view);

} // namespace zarvo
