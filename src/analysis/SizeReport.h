#pragma once
// The size report: the measurement writes it, the source page reads the
// totals line back out of it.

#include <filesystem>
#include <string>

#include "analysis/SourceTreeSize.h"

namespace zarvo {

inline constexpr const char* kTotalMarker = "  Total of all files found";

// "1,234,567 bytes in 12 files", then ", 3 folders unreadable" when some
// folders could not be read and ", 15 links point nowhere" when the walk
// left links out.
std::string TotalsLine(const TreeTotals& totals);

// Writes the report for a measured folder: a folder line ("  " and the
// folder in upper case) and the grand total after the marker, each followed
// by its totals line. False when it could not be written.
bool WriteSizeReport(const std::filesystem::path& report, const std::string& folder, const TreeTotals& totals);

struct ReportReading {
    enum class Status {
        Missing,  // no report
        Broken,   // the marker or the folder line is the last line
        Found,    // text holds the totals line
        NotFound, // neither the marker nor the folder line
    };
    Status status = Status::Missing;
    std::string text;
};

// First the grand total after the marker (exact case and spaces), else the
// total after the line that reads the folder in upper case from its third
// character on. Leading spaces of the totals line are removed.
ReportReading ReadSizeReport(const std::filesystem::path& report, const std::string& folder);

} // namespace zarvo
