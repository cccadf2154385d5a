#pragma once
// State that belongs to the handling of the job but is no field of it, one
// record for each kind: read across the analysis, the extras and the run.

#include "job/RunCounters.h"
#include "job/SessionState.h"
#include "job/SettingsChoices.h"
#include "job/SourceFacts.h"

namespace zarvo {

struct JobState {
    SourceFacts source;
    RunCounters run;
    SessionState session;
    SettingsChoices settings;
};

} // namespace zarvo
