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

} // namespace zarvo
