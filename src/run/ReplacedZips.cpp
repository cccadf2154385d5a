/*
 * Finds the zips of a set that already lie in a folder and words them, either as a capped list
 * below a question or as a one-line summary. The text functions work on the names alone and never
 * touch the disk.
 */
#include "run/ReplacedZips.h"

#include "run/OlderZips.h"

namespace zarvo {

namespace {

constexpr size_t kNamesListed = 5;

std::string zipsCounted(size_t count)
{
    return std::to_string(count) + (count == 1 ? " zip" : " zips");
}

} // namespace

std::vector<std::string> ZipsOfSetInFolder(const std::filesystem::path& zipFolder, const std::string& setName)
{
    return OlderZipsOfSet(zipFolder, setName, {});
}

std::string ReplacedZipsList(const std::vector<std::string>& zips)
{
    std::string list;
    // With 7 names the loop takes five and the tail reads " and 2 more (7 in all)"; exactly five
    // get no tail.
    for (size_t i = 0; i < zips.size() && i < kNamesListed; ++i)
        list += (i == 0 ? "" : ", ") + zips[i];
    if (zips.size() > kNamesListed)
        list +=
            " and " + std::to_string(zips.size() - kNamesListed) + " more (" + std::to_string(zips.size()) + " in all)";
    return list;
}

std::string OverwriteQuestionText(const std::string& question, const std::vector<std::string>& zips)
{
    return zips.empty() ? question : question + "\n\n" + ReplacedZipsList(zips);
}

std::string ReplacedZipsLine(const std::string& zipFolder, const std::vector<std::string>& zips)
{
    if (zips.empty())
        return {};
    // front() and back() need a non-empty vector, which the return above ensures.
    const std::string names = zips.size() == 1 ? zips.front() : zips.front() + " ... " + zips.back();
    return "replaces " + zipsCounted(zips.size()) + " in " + zipFolder + ": " + names;
}

} // namespace zarvo
