#include "extras/RecentScriptsFile.h"

#include "platform/TextFile.h"

namespace zarvo {

RecentScripts ReadRecentScripts(const ProgramPlaces& places)
{
    LineReader reader(places.recentScriptsFile(), RegularFileOnly{kRecentScriptsFileMax});
    std::vector<std::string> lines;
    std::string line;
    // Lines that are no entry are read past, within the file's bound.
    while (reader.isOpen() && reader.next(line))
        lines.push_back(line);
    if (reader.refusal() != ReadRefusal::None)
        return {};
    return ParseRecentScripts(lines);
}

void WriteRecentScripts(const ProgramPlaces& places, const RecentScripts& list)
{
    replaceLines(places.recentScriptsFile(), list, FileReaders::OwnerOnly);
}

} // namespace zarvo
