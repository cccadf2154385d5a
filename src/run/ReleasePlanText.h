#pragma once
// The plan as plain text: one zip a line, then the totals and any warning.

#include <string>

#include "job/PackagingJob.h"
#include "run/ReleasePlan.h"

namespace zarvo {

// "1.44 MB" from bytes, with two decimals.
std::string MegabytesText(uint64_t bytes);

// "demo07.zip  demo.part07.rar ~1.44 MB, file_id.diz 07/~12, demo.nfo"; a
// volumes-only run gives the volume alone. "~" marks what is estimated.
std::string PlannedZipLine(const ReleasePlan& plan, const PlannedZip& zip, const PackagingJob& job, bool last);

// Every zip's line, the totals line and the warnings, each ended by "\n".
std::string ReleasePlanText(const ReleasePlan& plan, const PackagingJob& job);

} // namespace zarvo
