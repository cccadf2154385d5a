#include "extras/Nfo.h"

#include "extras/WorkFiles.h"
#include "platform/PrivateFiles.h"
#include "platform/TextFile.h"
#include "platform/UserTextFile.h"

namespace zarvo {

namespace fs = std::filesystem;

namespace {

bool isTagMarker(const std::string& line)
{
    return line.compare(0, kNfoTagMarker.size(), kNfoTagMarker) == 0;
}

} // namespace

std::string NfoFileName(const PackagingJob& job, const JobState& state)
{
    return nameAfterLastSlash(job.resolved(job.nfoPath())).value_or(state.run.nfoFileName);
}

std::optional<std::string> TaggedNfo(const std::string& nfoPath)
{
    std::error_code ec;
    if (nfoPath.empty() || !fs::is_regular_file(nfoPath, ec))
        return std::nullopt;
    UserTextReader reader(nfoPath);
    if (!reader.isOpen())
        return std::nullopt;
    std::string bytes;
    TextLine line;
    bool lastLineOpen = false;
    while (reader.next(line)) {
        bytes += line.text + line.end;
        lastLineOpen = line.end.empty();
        // An nfo already tagged is copied up to its tag line.
        if (isTagMarker(line.text))
            return bytes;
    }
    // The added lines end as the nfo's own lines do; an open last line is
    // ended first.
    const std::string end = reader.ownLineEnd();
    if (lastLineOpen)
        bytes += end;
    return bytes + end + kNfoTagLine + end;
}

bool PrepareNfo(const PackagingJob& job, JobState& state, const ProgramPlaces& places)
{
    if (job.nfoPath().empty())
        return false;
    state.run.nfoFileName = NfoFileName(job, state);

    const fs::path nfo = job.resolved(job.nfoPath());
    const fs::path working = places.workingNfo(state.run.nfoFileName);
    std::error_code ec;
    // Opening the working copy for writing would empty the nfo being read.
    if (state.run.nfoFileName.empty() || !fs::is_regular_file(nfo, ec) || !ensureWorkingCopies(places) ||
        isSameFile(nfo, working))
        return false;
    const auto bytes = TaggedNfo(nfo.string());
    if (!bytes)
        return false;
    return rewritePrivateFile(working, *bytes);
}

} // namespace zarvo
