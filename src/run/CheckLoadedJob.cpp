#include "job/CheckLoadedJob.h"

#include <filesystem>
#include <vector>

#include "extras/DizNumbering.h"
#include "extras/SkipList.h"
#include "job/ArchiveNameRule.h"
#include "platform/TextFile.h"

namespace fs = std::filesystem;

namespace zarvo {

namespace {

// Exists and is no folder: a skip entry only needs to name something.
bool isFile(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec) && !fs::is_directory(path, ec);
}

bool isFolderOrRegularFile(const std::string& path)
{
    return IsFolder(path) || IsRegularFile(path);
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

// The entries of the skip list in order, up to the first empty line.
std::vector<std::string> skipEntries(const std::string& skipList)
{
    std::vector<std::string> entries;
    size_t start = 0;
    while (start < skipList.size()) {
        size_t end = skipList.find_first_of("\r", start);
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

Outcome finding(Page page, const std::string& reason, Focus focus = Focus::None)
{
    Outcome out = Outcome::showPage(page, focus);
    out.reason = reason;
    return out;
}

} // namespace

bool IsRegularFile(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool IsFolder(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

std::string NotThereReason(const std::string& what, const std::string& path, const char* kind)
{
    std::error_code ec;
    return "the " + what + " \"" + path + "\"" +
           (fs::exists(path, ec) ? std::string(" is not ") + kind : std::string(" does not exist"));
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

Outcome CheckLoadedJob(PackagingJob& job, JobState& state, const ProgramPlaces& places, Launcher& launcher,
                       DizTestFiles files)
{
    state.jobComplete = false;
    const bool unattended = isUnattended(state.launchMode);

    // Each finding names the path that was looked for.
    const std::string source = job.resolved(job.sourcePath());
    if (!isFolderOrRegularFile(source)) {
        const std::string reason = source.empty() ? "the job has no source" : NotThereReason("source", source);
        if (!job.sourcePath().empty())
            job.setSourcePath("");
        job.setSkipList("");
        return finding(Page::Source, reason);
    }

    if (job.wrapInZips()) {
        for (const auto& entry : skipEntries(job.skipList())) {
            // A script's line may hold a lone LF, which the archiver's list
            // would read as two entries.
            if (HoldsLineBreak(entry)) {
                job.setSkipList("");
                Outcome out = finding(Page::Skip, "the skip entry \"" + OneLine(entry) + "\" holds a line break");
                if (!unattended)
                    out.message = errorMessage(kLineBreakInSkipPath);
                return out;
            }
            if (const std::string resolved = job.resolved(entry); !SkipEntryExists(resolved)) {
                job.setSkipList("");
                return finding(Page::Skip, "the skip entry \"" + resolved + "\" does not exist");
            }
        }

        if (job.dizPath().empty())
            return finding(Page::Diz, "the job has no diz");
        if (const std::string diz = job.resolved(job.dizPath()); !IsRegularFile(diz)) {
            const std::string reason = NotThereReason("diz", diz);
            job.setDizPath("");
            return finding(Page::Diz, reason);
        }
        if (job.dizAutoNumber() && job.dizColumn().empty())
            return unattended ? Outcome::end("the diz numbering has no column")
                              : finding(Page::Diz, "the diz numbering has no column", Focus::DizColumn);
        if (job.dizAutoNumber() && job.dizLine().empty())
            return unattended ? Outcome::end("the diz numbering has no line")
                              : finding(Page::Diz, "the diz numbering has no line", Focus::DizLine);

        if (const std::string nfo = job.resolved(job.nfoPath()); !IsRegularFile(nfo))
            return finding(Page::Nfo, nfo.empty() ? "the job has no nfo" : NotThereReason("nfo", nfo));
        const std::string extra = job.resolved(job.extraPath());
        const bool extraMissing = (job.extraKind() == ExtraKind::File && !IsRegularFile(extra)) ||
                                  (job.extraKind() == ExtraKind::Directory && !isFolderOrRegularFile(extra));
        if (!extra.empty() && extraMissing) {
            const std::string reason = NotThereReason("extra", extra);
            job.setExtraPath("");
            return finding(Page::Nfo, reason);
        }

        if (job.zipFolder().empty())
            return finding(Page::Zip, "the job has no zip folder");
        if (const std::string zipFolder = job.resolved(job.zipFolder()); !IsFolder(zipFolder)) {
            const std::string reason = "the zip folder \"" + zipFolder + "\" does not exist";
            job.setZipFolder("");
            return finding(Page::Zip, reason);
        }
    }

    if (job.archiveName().empty())
        return finding(Page::Zip, "the job has no archive name", Focus::ArchiveName);
    if (const NameFault fault = ArchiveNameFault(job.archiveName()); fault != NameFault::None) {
        const bool space = fault == NameFault::Space;
        Outcome out;
        out.reason = space ? "the archive name holds a space" : "the archive name is not a plain file name";
        if (unattended)
            return out;
        out.message = errorMessage(space ? kSpacesInName : kPathsInName, Icon::Exclamation);
        job.setArchiveName("");
        out.page = Page::Zip;
        out.focus = Focus::ArchiveName;
        return out;
    }

    if (job.dizAutoNumber()) {
        Outcome test = TestDizNumbering(job, state, places, launcher, files);
        if (!state.dizTestPassed) {
            test.page = Page::Diz;
            if (test.reason.empty())
                test.reason = "the diz numbering test failed";
            return test;
        }
    }

    state.jobComplete = true;
    return Outcome::none();
}

} // namespace zarvo
