#pragma once
// The job as it stood when a run started, with the places the run resolves
// its files from. A run reads only this, so nothing done to the window's
// job meanwhile reaches the release; the user's files (diz, nfo, extras,
// comment) are still read when each zip is made.

#include "job/PackagingJob.h"
#include "platform/ProgramPlaces.h"

namespace zarvo {

struct RunSnapshot {
    PackagingJob job;     // bound to no control
    ProgramPlaces places; // with the start folder
};

} // namespace zarvo
