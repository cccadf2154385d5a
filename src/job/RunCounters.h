#pragma once
// Where the run stands: the volume plan's numbering as the analysis chose it,
// the zips made so far, a stop asked for and the nfo prepared for the zips.
// Written by the run (the plan by the analysis, the nfo by the extras) and
// set back when a run ends.

#include <cstdint>
#include <string>

namespace zarvo {

struct RunCounters {
    bool threeDigitNumbers = false;
    // The volumes the release plan counts for the source as the run's
    // checks measured it, for the counter while the archiver writes; 0
    // when the source could not be measured.
    int plannedVolumes = 0;

    int16_t zipIndex = 0;
    int16_t zipCount = 0;

    // Abort or Exit was asked for (by a click or a signal): it holds until
    // the run it was made in has ended and is forgotten when the next run
    // starts. abortCause names a signal ("SIGTERM"), empty for a click.
    bool abortRequested = false;
    std::string abortCause;

    // Name of the last nfo prepared; the working nfo copy carries it.
    std::string nfoFileName;
};

} // namespace zarvo
