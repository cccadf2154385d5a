#include "extras/Nfo.h"

#include "extras/WorkFiles.h"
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
    return nameAfterLastSlash(job.resolved(job.nfoPath())).value_or(state.nfoFileName);
}

bool PrepareNfo(const PackagingJob& job, JobState& state, const ProgramPlaces& places)
{
    if (job.nfoPath().empty())
        return false;
    state.nfoFileName = NfoFileName(job, state);

    const fs::path nfo = job.resolved(job.nfoPath());
    const fs::path working = places.workingNfo(state.nfoFileName);
    std::error_code ec;
    // Opening the working copy for writing would empty the nfo being read.
    if (state.nfoFileName.empty() || !fs::is_regular_file(nfo, ec) || !ensureWorkingCopies(places) ||
        isSameFile(nfo, working))
        return false;
    UserTextReader reader(nfo);
    if (!reader.isOpen())
        return false;
    LineWriter writer(working, FileReaders::OwnerOnly);
    if (!writer.isOpen())
        return false;

    TextLine line;
    bool lastLineOpen = false;
    while (reader.next(line)) {
        if (!writer.write(line.text + line.end))
            return false;
        lastLineOpen = line.end.empty();
        // An nfo already tagged is copied up to its tag line.
        if (isTagMarker(line.text))
            return writer.close();
    }
    // The added lines end as the nfo's own lines do; an open last line is
    // ended first.
    const std::string end = reader.ownLineEnd();
    if (lastLineOpen && !writer.write(end))
        return false;
    return writer.write(end + kNfoTagLine + end) && writer.close();
}

} // namespace zarvo
