#pragma once
// What is known of the source: written by the analysis when it measures the
// source, and by the run's checks, which measure it again before a run.

#include <string>
#include <vector>

namespace zarvo {

struct SourceFacts {
    // Source size in megabytes of 1,000,000 bytes; 0 when 1,000,000 bytes
    // or less, or not measured.
    float sizeMB = 0.0f;
    // The text of the source-size label; after a measurement it begins with
    // the byte count ("1,234,567 bytes in 12 files"), which is read back
    // from it.
    std::string sizeText = "- Source size -";

    // The links of the source that point nowhere or close a loop, as the
    // run's checks found them: the archiver is told to leave them out.
    std::vector<std::string> leftOutLinks;
    // The mounts of pseudo file systems below the source (a /proc below a
    // source of /): left out by the archiver too.
    std::vector<std::string> leftOutMounts;
};

} // namespace zarvo
