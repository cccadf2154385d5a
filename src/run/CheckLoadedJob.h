#pragma once
// The check after a script was loaded: page by page in a fixed order, the
// first finding wins; what points to nothing is emptied so the user sees it
// blank. Sets state.session.jobComplete.

#include "extras/DizNumbering.h"
#include "job/JobState.h"
#include "job/Outcome.h"
#include "job/PackagingJob.h"
#include "platform/Launcher.h"
#include "platform/ProgramPlaces.h"

namespace zarvo {

// The outcome shows the earliest page with a problem (none when the job is
// complete). In the unattended modes it shows no message, and an empty
// numbering column or line ends the program.
// files tells whether the diz test may write its copy.
Outcome CheckLoadedJob(PackagingJob& job, JobState& state, const ProgramPlaces& places, Launcher& launcher,
                       DizTestFiles files = DizTestFiles::Written);

} // namespace zarvo
