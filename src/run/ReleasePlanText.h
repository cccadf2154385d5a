#pragma once
// The plan as plain text: one zip a line, then the totals and any warning.

#include <string>
#include <vector>

#include "job/PackagingJob.h"
#include "run/ReleasePlan.h"

namespace zarvo {

// "1.44 MB" from bytes, with two decimals.
std::string MegabytesText(uint64_t bytes);

// The zip's diz number, "07/~12" when the count is an estimate.
std::string ShownDizNumber(const ReleasePlan& plan, const PlannedZip& zip);

// "demo07.zip  demo.part07.rar ~1.44 MB, file_id.diz 07/~12, demo.nfo"; a
// volumes-only run gives the volume alone. "~" marks what is estimated.
std::string PlannedZipLine(const ReleasePlan& plan, const PlannedZip& zip, const PackagingJob& job, bool last);

// "12 zips, source 17,280,000 bytes, release ~17,281,234 bytes"; an
// uncertain count gives its range after it.
std::string PlanTotalsLine(const ReleasePlan& plan, const PackagingJob& job);

// "source /abs/src, zips to /abs/zips": the absolute folders the run
// takes, so that a moved script shows what it now means; a volumes-only
// release names the source alone.
std::string PlanPlacesLine(const PackagingJob& job);

// "note: ..." for what an attended run would ask, "warning: ..." for the
// free space, in that order.
std::vector<std::string> PlanRemarks(const ReleasePlan& plan);

// Every zip's line, the totals line, the places line, the warnings and
// the zips it replaces, each ended by "\n".
std::string ReleasePlanText(const ReleasePlan& plan, const PackagingJob& job);

} // namespace zarvo
