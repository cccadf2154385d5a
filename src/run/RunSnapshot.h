#pragma once
// The job as it stood when a run started (with the folder its relative
// paths are taken from), and the program's places. A run reads only this,
// so nothing done to the window's job meanwhile reaches the release; the
// user's files (diz, nfo, extras, comment) are still read when each zip is
// made.

#include "job/PackagingJob.h"
#include "platform/ProgramPlaces.h"

namespace zarvo {

struct RunSnapshot {
    PackagingJob job; // bound to no control
    ProgramPlaces places;
};

} // namespace zarvo
