#include "extras/Nfo.h"

#include "extras/WorkFiles.h"
#include "platform/TextFile.h"

namespace zarvo {

namespace fs = std::filesystem;

namespace {

bool isTagMarker(const std::string& line)
{
    return line.compare(0, kNfoTagMarker.size(), kNfoTagMarker) == 0;
}

} // namespace

bool PrepareNfo(const PackagingJob& job, JobState& state, const ProgramPlaces& places)
{
    if (job.nfoPath().empty())
        return false;
    if (const auto name = nameAfterLastSlash(job.nfoPath()))
        state.nfoFileName = *name;

    const fs::path nfo = job.nfoPath();
    const fs::path working = places.workingNfo(state.nfoFileName);
    std::error_code ec;
    // Opening the working copy for writing would empty the nfo being read.
    if (state.nfoFileName.empty() || !fs::is_regular_file(nfo, ec) || isSameFile(nfo, working))
        return false;
    LineReader reader(nfo);
    if (!reader.isOpen())
        return false;
    LineWriter writer(working);
    if (!writer.isOpen())
        return false;

    std::string line;
    while (reader.next(line)) {
        if (!writer.writeLine(line))
            return false;
        // An nfo already tagged is copied up to its tag line.
        if (isTagMarker(line))
            return writer.close();
    }
    return writer.writeLine("") && writer.writeLine(kNfoTagLine) && writer.close();
}

} // namespace zarvo
