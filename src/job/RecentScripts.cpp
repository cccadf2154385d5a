#include "job/RecentScripts.h"

#include <algorithm>

namespace zarvo {

namespace {

bool isKeepable(const std::string& path)
{
    return !path.empty() && path.size() <= kRecentScriptLineMax && path.find_first_of("\r\n") == std::string::npos &&
           std::filesystem::path(path).is_absolute();
}

} // namespace

std::string RecentScriptEntry(const std::string& path, const std::filesystem::path& startFolder)
{
    if (path.empty())
        return {};
    const std::filesystem::path p = path;
    const std::string absolute =
        p.is_absolute() ? path : (startFolder.empty() ? std::string() : (startFolder / p).string());
    return isKeepable(absolute) ? absolute : std::string();
}

RecentScripts WithRecentScript(const RecentScripts& list, const std::string& entry)
{
    if (!isKeepable(entry))
        return list;
    RecentScripts out{entry};
    for (const auto& other : list)
        if (other != entry && out.size() < kRecentScriptsKept)
            out.push_back(other);
    return out;
}

RecentScripts WithoutRecentScript(const RecentScripts& list, const std::string& entry)
{
    RecentScripts out;
    std::copy_if(list.begin(), list.end(), std::back_inserter(out), [&](const auto& e) { return e != entry; });
    return out;
}

RecentScripts ParseRecentScripts(const std::vector<std::string>& lines)
{
    RecentScripts out;
    for (const auto& line : lines) {
        if (out.size() == kRecentScriptsKept)
            break;
        if (isKeepable(line) && std::find(out.begin(), out.end(), line) == out.end())
            out.push_back(line);
    }
    return out;
}

} // namespace zarvo
