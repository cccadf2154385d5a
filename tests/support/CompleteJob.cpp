#include "CompleteJob.h"

namespace zarvo {

PackagingJob CompleteJobIn(const TempDir& dir, const std::string& nfo)
{
    dir.file("work/src/a.bin", "data");
    dir.file("work/file_id.diz", "diz line one is long enough\r\n");
    dir.file("work/rel.nfo", "nfo\r\n");
    dir.folder("work/zips");
    const auto work = [&dir](const std::string& relative) { return (dir.path() / "work" / relative).string(); };
    PackagingJob job;
    job.setSourcePath(work("src"));
    job.setDizPath(work("file_id.diz"));
    job.setNfoPath(work(nfo));
    job.setZipFolder(work("zips"));
    job.setArchiveName("demo");
    return job;
}

PackagingJob RelativeJobIn(const TempDir& dir, const std::string& folder)
{
    dir.file(folder + "/src/a.bin", "data");
    dir.file(folder + "/src/skip.me", "left out");
    dir.file(folder + "/file_id.diz", "diz line one is long enough\r\n");
    dir.file(folder + "/rel.nfo", "nfo\r\n");
    dir.file(folder + "/extra.txt", "extra\r\n");
    dir.folder(folder + "/zips");
    PackagingJob job;
    job.setSourcePath("src");
    job.setSkipList("src/skip.me\r\n");
    job.setDizPath("file_id.diz");
    job.setNfoPath("rel.nfo");
    job.setExtraKind(ExtraKind::File);
    job.setExtraPath("extra.txt");
    job.setZipFolder("zips");
    job.setArchiveName("demo");
    return job;
}

} // namespace zarvo
