#include "run/OlderZips.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "run/ZipNames.h"

namespace zarvo {

namespace fs = std::filesystem;

namespace {

struct SetZip {
    std::string name;
    size_t width = 0; // digits of its number; 0 for the zip of a set of one
    int number = 0;
};

// The zip's place in the set, or nothing when the name is not one of the set's.
std::optional<SetZip> asSetZip(const std::string& name, const std::string& setName)
{
    const auto digits = ZipNumberOf(name, setName);
    if (!digits || digits->size() == 1 || digits->size() > 3)
        return std::nullopt;
    const int number = digits->empty() ? 0 : std::stoi(*digits);
    if (!digits->empty() && number == 0)
        return std::nullopt;
    return SetZip{name, digits->size(), number};
}

bool follows(const SetZip& next, const SetZip& previous)
{
    return next.width == previous.width && previous.width != 0 && next.number == previous.number + 1;
}

} // namespace

std::vector<std::string> OlderZipsOfSet(const fs::path& zipFolder, const std::string& setName,
                                        const std::vector<std::string>& written)
{
    std::vector<SetZip> found;
    std::error_code ec;
    for (fs::directory_iterator it(zipFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || std::find(written.begin(), written.end(), name) != written.end())
            continue;
        if (auto zip = asSetZip(name, setName))
            found.push_back(*zip);
    }
    std::sort(found.begin(), found.end(), [](const SetZip& a, const SetZip& b) {
        return a.width != b.width ? a.width < b.width : a.number < b.number;
    });
    std::vector<std::string> names;
    names.reserve(found.size());
    for (const auto& zip : found)
        names.push_back(zip.name);
    return names;
}

std::string OlderZipsNotice(const std::string& setName, const std::vector<std::string>& older)
{
    std::vector<SetZip> zips;
    for (const auto& name : older)
        if (auto zip = asSetZip(name, setName))
            zips.push_back(*zip);
    if (zips.empty())
        return {};
    std::string text = "Older zips remain in the zip folder: ";
    for (size_t i = 0; i < zips.size();) {
        size_t last = i;
        while (last + 1 < zips.size() && follows(zips[last + 1], zips[last]))
            ++last;
        if (i != 0)
            text += ", ";
        if (last - i >= 2) {
            text += zips[i].name + " to " + zips[last].name;
        } else {
            text += zips[i].name;
            if (last != i)
                text += ", " + zips[last].name;
        }
        i = last + 1;
    }
    return text;
}

std::string OlderZipsNoticeAfterRun(const PackagingJob& job, const JobState& state, const std::string& dateStamp)
{
    const RunCounters& run = state.run;
    std::vector<std::string> written;
    for (int k = 1; k <= run.zipCount; ++k)
        written.push_back(ZipNameLabel(ZipBaseName(
            job.archiveName(), dateStamp, ZipNumberText(k, run.zipCount, job.volumeSize(), run.threeDigitNumbers))));
    const std::string setName = ZipBaseName(job.archiveName(), dateStamp, "");
    return OlderZipsNotice(setName, OlderZipsOfSet(job.resolved(job.zipFolder()), setName, written));
}

} // namespace zarvo
