/*
 * Turns a finished ReleasePlan into lines of plain text. ReleasePlanText joins the pieces that the
 * other functions make, and each of those can also be called alone for a single line. They share
 * one convention: "~" stands before a figure that is an estimate, which depends on whether the
 * volume count is certain.
 */
#include "run/ReleasePlanText.h"

#include <cstdio>

#include "job/Notation.h"
#include "run/ReplacedZips.h"

namespace zarvo {

namespace {

// An uncertain count shows its upper bound, "~12" for 11 to 12, the same total the diz numbers
// use.
std::string countText(const ReleasePlan& plan)
{
    return (plan.countCertain() ? "" : "~") + std::to_string(plan.countHigh);
}

// Full rar volumes of a stored set have the volume's size to the byte;
// an ace volume may end a header early, and compression makes them smaller.
bool sizeCertain(const ReleasePlan& plan, const PackagingJob& job, bool last)
{
    return plan.countCertain() && !last && job.compression() == 0 && job.archiver() == Archiver::Rar;
}

} // namespace

// A megabyte is 1,000,000 bytes here, not 1,048,576: 1,457,664 bytes read "1.46 MB".
std::string MegabytesText(uint64_t bytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f MB", static_cast<double>(bytes) / 1000000.0);
    return text;
}

// Only the total after the slash is in doubt, so the mark goes there: "07/12" is cut into "07/"
// and "12" and becomes "07/~12". An empty number has no slash and comes back empty.
std::string ShownDizNumber(const ReleasePlan& plan, const PlannedZip& zip)
{
    const std::string& number = zip.dizNumber;
    const size_t slash = number.find('/');
    if (plan.countCertain() || slash == std::string::npos)
        return number;
    return number.substr(0, slash + 1) + "~" + number.substr(slash + 1);
}

std::string PlannedZipLine(const ReleasePlan& plan, const PlannedZip& zip, const PackagingJob& job, bool last)
{
    // The volume's part is made first since it is the whole line of a volumes-only run; the zip's
    // name is put in front of it afterwards.
    std::string line = zip.volume + " " + (sizeCertain(plan, job, last) ? "" : "~") + MegabytesText(zip.volumeBytes);
    if (zip.zipName.empty())
        return line;
    line = zip.zipName + "  " + line + ", file_id.diz";
    if (!zip.dizNumber.empty())
        line += " " + ShownDizNumber(plan, zip);
    if (!zip.nfoName.empty())
        line += ", " + zip.nfoName;
    for (const auto& extra : zip.extras)
        line += ", " + extra;
    if (zip.comment)
        line += ", zip comment";
    return line;
}

std::string PlanTotalsLine(const ReleasePlan& plan, const PackagingJob& job)
{
    std::string line = countText(plan) + (job.wrapInZips() ? " zips" : " volumes");
    // With 11 to 12 zips the line starts "~12 zips (11 to 12)".
    if (!plan.countCertain())
        line += " (" + std::to_string(plan.countLow) + " to " + std::to_string(plan.countHigh) + ")";
    return line + ", source " + thousands(plan.sourceBytes) + " bytes, release ~" + thousands(plan.releaseBytes) +
           " bytes";
}

std::string PlanPlacesLine(const PackagingJob& job)
{
    const std::string source = "source " + job.resolved(job.sourcePath());
    return job.wrapInZips() ? source + ", zips to " + job.resolved(job.zipFolder()) : source;
}

std::vector<std::string> PlanRemarks(const ReleasePlan& plan)
{
    std::vector<std::string> lines;
    for (const auto& note : plan.notes)
        lines.push_back("note: " + note);
    for (const auto& warning : plan.warnings)
        lines.push_back("warning: " + warning);
    return lines;
}

std::string ReleasePlanText(const ReleasePlan& plan, const PackagingJob& job)
{
    std::string text;
    // The last zip is known by its place, so the single zip of a one-volume set counts as last and
    // its size is marked "~".
    for (size_t i = 0; i < plan.zips.size(); ++i)
        text += PlannedZipLine(plan, plan.zips[i], job, i + 1 == plan.zips.size()) + "\n";
    text += PlanTotalsLine(plan, job) + "\n";
    text += PlanPlacesLine(job) + "\n";
    for (const auto& remark : PlanRemarks(plan))
        text += remark + "\n";
    // An empty text means there is nothing to tell about replaced zips, and no blank line is
    // printed for it.
    if (const std::string replaced = ReplacedZipsLine(job.resolved(job.zipFolder()), plan.replacedZips);
        !replaced.empty())
        text += replaced + "\n";
    return text;
}

} // namespace zarvo
