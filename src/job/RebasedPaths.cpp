#include "job/RebasedPaths.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "job/ResolvedPath.h"
#include "platform/TextFile.h"

namespace zarvo {

namespace fs = std::filesystem;

namespace {

// The names between the slashes, without empty and "." ones.
std::vector<std::string> namesOf(const std::string& path)
{
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        std::string name = path.substr(start, slash - start);
        if (!name.empty() && name != ".")
            names.push_back(std::move(name));
        start = slash + 1;
    }
    return names;
}

// The names of `path` after those of `folder`, when it lies in it without
// a ".." step; nothing when it does not.
std::optional<std::vector<std::string>> namesWithin(const std::string& path, const std::string& folder)
{
    const auto names = namesOf(path);
    const auto folderNames = namesOf(folder);
    if (names.size() < folderNames.size() || !std::equal(folderNames.begin(), folderNames.end(), names.begin()))
        return std::nullopt;
    std::vector<std::string> rest(names.begin() + static_cast<std::ptrdiff_t>(folderNames.size()), names.end());
    for (const auto& name : rest)
        if (name == "..")
            return std::nullopt;
    return rest;
}

std::string joined(const std::vector<std::string>& names)
{
    if (names.empty())
        return ".";
    std::string text;
    for (const auto& name : names)
        text += (text.empty() ? "" : "/") + name;
    return text;
}

std::string rebasedSkipList(const std::string& skipList, const fs::path& oldBase, const fs::path& newFolder)
{
    std::string rebased;
    size_t start = 0;
    while (start < skipList.size()) {
        const size_t end = skipList.find(kCrLf, start);
        const size_t stop = end == std::string::npos ? skipList.size() : end;
        rebased += RebasedPath(skipList.substr(start, stop - start), oldBase, newFolder);
        if (end == std::string::npos)
            break;
        rebased += kCrLf;
        start = end + std::strlen(kCrLf);
    }
    return rebased;
}

} // namespace

JobPathTexts PathTextsOf(const PackagingJob& job)
{
    return {job.sourcePath(), job.skipList(), job.dizPath(), job.nfoPath(), job.extraPath(), job.zipFolder()};
}

void SetPathTexts(PackagingJob& job, const JobPathTexts& texts)
{
    job.setSourcePath(texts.source);
    job.setSkipList(texts.skipList);
    job.setDizPath(texts.diz);
    job.setNfoPath(texts.nfo);
    job.setExtraPath(texts.extra);
    job.setZipFolder(texts.zipFolder);
}

std::string RebasedPath(const std::string& path, const fs::path& oldBase, const fs::path& newFolder)
{
    if (path.empty() || path.front() == '/' || oldBase.empty() || namesOf(oldBase) == namesOf(newFolder))
        return path;
    std::string used = ResolvedPath(path, oldBase);
    if (const auto within = namesWithin(used, newFolder.string()))
        return joined(*within) + (path.back() == '/' && !within->empty() ? "/" : "");
    return used;
}

JobPathTexts RebasedPathTexts(const JobPathTexts& texts, const fs::path& oldBase, const fs::path& newFolder)
{
    return {RebasedPath(texts.source, oldBase, newFolder), rebasedSkipList(texts.skipList, oldBase, newFolder),
            RebasedPath(texts.diz, oldBase, newFolder),    RebasedPath(texts.nfo, oldBase, newFolder),
            RebasedPath(texts.extra, oldBase, newFolder),  RebasedPath(texts.zipFolder, oldBase, newFolder)};
}

} // namespace zarvo
