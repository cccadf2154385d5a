#pragma once
// The zip writer's events shown on the progress page: the file being added
// in the file label (lower case), its completion in the bar, and the window's own
// events handled meanwhile so that Abort and Exit can be clicked. And the
// page emptied when a run starts.

#include "run/RunView.h"
#include "zip/ZipWriter.h"

namespace zarvo {

ZipEvents ProgressEvents(RunView& view);

// The page as a run starts: every label, the counter, the bar, the hint
// line and the title's count emptied, so that nothing of an earlier run
// stays in view.
void ClearProgressPage(RunView& view);

} // namespace zarvo
