/*
 * Writes a measured folder's totals to a small text report and finds the totals line in it again.
 * The same totals line is written twice, under the folder line and under the marker, and reading
 * tries the marker first. Both sides must agree on the marker text, the upper-case folder and the
 * two characters before it.
 */
#include "analysis/SizeReport.h"

#include "job/Notation.h"
#include "platform/TextFile.h"

namespace zarvo {

namespace {

std::string withoutLeadingSpaces(const std::string& line)
{
    const size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : line.substr(first);
}

// Reads on to the line after the first one that `matches`.
template <typename Match>
ReportReading totalAfter(const std::filesystem::path& report, Match matches)
{
    ReportReading reading;
    LineReader reader(report);
    if (!reader.isOpen())
        return reading;
    std::string line;
    while (reader.next(line)) {
        if (!matches(line))
            continue;
        if (!reader.next(line)) {
            reading.status = ReportReading::Status::Broken;
            return reading;
        }
        reading.status = ReportReading::Status::Found;
        reading.text = withoutLeadingSpaces(line);
        return reading;
    }
    reading.status = ReportReading::Status::NotFound;
    return reading;
}

} // namespace

std::string TotalsLine(const TreeTotals& totals)
{
    // The noun follows each count: one file and two unreadable folders end in "1 file, 2 folders
    // unreadable".
    std::string line =
        thousands(totals.bytes) + " bytes in " + thousands(totals.files) + (totals.files == 1 ? " file" : " files");
    // Said after the byte count, which is read back up to the first space.
    if (totals.unreadable > 0)
        line += ", " + thousands(totals.unreadable) +
                (totals.unreadable == 1 ? " folder unreadable" : " folders unreadable");
    if (!totals.leftOutLinks.empty())
        line += ", " + thousands(totals.leftOutLinks.size()) +
                (totals.leftOutLinks.size() == 1 ? " link points nowhere" : " links point nowhere");
    return line;
}

bool WriteSizeReport(const std::filesystem::path& report, const std::string& folder, const TreeTotals& totals)
{
    // The indent is dropped again by withoutLeadingSpaces, so the reader returns exactly what
    // TotalsLine built.
    const std::string total = "     " + TotalsLine(totals);
    const std::vector<std::string> lines{
        "Zarvo32 size report", "", "  " + upperAscii(folder), total, "", kTotalMarker, total,
    };
    return writeLines(report, lines, FileReaders::OwnerOnly);
}

ReportReading ReadSizeReport(const std::filesystem::path& report, const std::string& folder)
{
    ReportReading first = totalAfter(report, [](const std::string& line) { return line == kTotalMarker; });
    // Missing and Broken are final; only a report without the marker is read a second time for the
    // folder line.
    if (first.status != ReportReading::Status::NotFound)
        return first;
    const std::string upper = upperAscii(folder);
    // No folder names no line (a blank line would match it).
    return totalAfter(report, [&upper](const std::string& line) {
        // The first two characters are skipped unchecked, so "  /HOME/A" is compared as "/HOME/A".
        // The size test keeps substr from throwing on a shorter line.
        return !upper.empty() && (line.size() > 2 ? line.substr(2) : std::string()) == upper;
    });
}

} // namespace zarvo
