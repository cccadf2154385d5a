#include "job/SkipEntries.h"

#include <filesystem>

#include "job/FileKinds.h"

namespace fs = std::filesystem;

namespace zarvo {

namespace {

// Exists and is no folder: a skip entry only needs to name something.
bool isFile(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec) && !fs::is_directory(path, ec);
}

// '*' any run, '?' one character; a pattern ending in ".*" also matches a
// name without a dot, as "*.*" matches every name.
bool wildcardMatch(const std::string& pattern, const std::string& name)
{
    if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
        name.find('.') == std::string::npos && wildcardMatch(pattern.substr(0, pattern.size() - 2), name))
        return true;
    size_t p = 0, n = 0, star = std::string::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace

bool HoldsLineBreak(const std::string& path)
{
    return path.find_first_of("\r\n") != std::string::npos;
}

std::vector<std::string> SkipEntries(const std::string& skipList)
{
    std::vector<std::string> entries;
    size_t start = 0;
    while (start < skipList.size()) {
        size_t end = skipList.find('\r', start);
        if (end == std::string::npos)
            end = skipList.size();
        const std::string entry = skipList.substr(start, end - start);
        if (entry.empty())
            break;
        entries.push_back(entry);
        start = end + 1;
        if (start < skipList.size() && skipList[start] == '\n')
            ++start;
    }
    return entries;
}

bool SkipEntryExists(const std::string& entry)
{
    if (entry.empty() || entry.back() != '*')
        return isFile(entry);
    const size_t slash = entry.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : entry.substr(0, slash == 0 ? 1 : slash);
    const std::string pattern = slash == std::string::npos ? entry : entry.substr(slash + 1);
    if (!IsFolder(folder))
        return false;
    // A folder's listing holds "." and "..", which these patterns find.
    if (wildcardMatch(pattern, ".") || wildcardMatch(pattern, ".."))
        return true;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (wildcardMatch(pattern, it->path().filename().string()))
            return true;
    return false;
}

} // namespace zarvo
