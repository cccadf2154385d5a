/*
 * Both writers build the bytes, store them readable by the owner only and then return the switch
 * naming the file, so a caller gets a switch only after a successful write.
 */
#include "run/SkipFile.h"

#include "platform/TextFile.h"
#include "run/ArchiverCommand.h"

namespace zarvo {

std::string SkipFileBytes(const std::string& skipList)
{
    return skipList + kCrLf;
}

std::optional<std::string> WriteSkipFile(const std::string& skipList, const ProgramPlaces& places)
{
    if (skipList.empty())
        return std::string();
    if (!writeBytes(places.skipFile(), SkipFileBytes(skipList), FileReaders::OwnerOnly))
        return std::nullopt;
    return SkipSwitch(places);
}

std::optional<std::string> WriteLeftOutLinksFile(const std::vector<std::string>& links, const ProgramPlaces& places)
{
    if (links.empty())
        return std::string();
    // Two links "a" and "b" give "a", CR LF, "b", CR LF: the last one is terminated too.
    std::string bytes;
    for (const auto& link : links)
        bytes += link + kCrLf;
    if (!writeBytes(places.leftOutLinksFile(), bytes, FileReaders::OwnerOnly))
        return std::nullopt;
    return KeptAsOneWord("-x@" + places.leftOutLinksFile().string());
}

} // namespace zarvo
