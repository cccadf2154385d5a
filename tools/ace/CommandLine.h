// The command line the archiver stage gives:
//   ace a -r -y [-vN] -mN ARCHIVE SOURCE [-x@LIST]...
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ace {

struct AddCommand {
    std::string archivePath;
    std::string sourcePath;
    std::optional<std::uint64_t> volumeBytes;    // from -vN, N thousands of bytes
    int compressionLevel = 0;                    // -mN is accepted; data is always stored
    std::vector<std::string> exclusionListPaths; // each -x@LIST, in the order given
};

struct ParsedCommandLine {
    std::optional<AddCommand> command; // empty: show the help text
    std::string problem;               // why the words were not understood, if they were not
};

// The source may arrive as several words when its path holds spaces (the stage
// passes it unquoted): the words between ARCHIVE and the -x@LIST words that
// end the line are joined with single spaces.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);

std::string helpText();

} // namespace ace
