/*
 * Checks a job's start values, the notices it sends on a change and the limits its setters put on
 * values. Each test works on a fresh PackagingJob, so no setting carries over from one to the
 * next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "job/PackagingJob.h"

using namespace zarvo;

TEST(PackagingJob, StartValues)
{
    PackagingJob job;
    EXPECT_EQ(job.sourcePath(), "");
    EXPECT_FALSE(job.dizAutoNumber());
    EXPECT_EQ(job.extraFirstZipOnly(), 0);
    EXPECT_EQ(job.extraKind(), ExtraKind::Unset);
    EXPECT_EQ(job.archiveNameLimit(), 6);
    EXPECT_EQ(job.volumeSize(), 3);
    EXPECT_EQ(job.compression(), 3);
    EXPECT_FALSE(job.zipExtra());
    EXPECT_FALSE(job.sourceIsIso());
    EXPECT_TRUE(job.wrapInZips());
    EXPECT_EQ(job.archiver(), Archiver::Rar);
}

TEST(PackagingJob, SettingAFieldNotifiesOnceAndOnlyOnChange)
{
    PackagingJob job;
    std::vector<JobField> seen;
    job.subscribe([&](JobField f) { seen.push_back(f); });
    job.setDizPath("/x/file_id.diz");
    job.setDizPath("/x/file_id.diz");
    job.setVolumeSize(0);
    // The repeated path is no change and is not reported; the size is, since 0 differs from the
    // start value 3.
    EXPECT_EQ(seen, (std::vector<JobField>{JobField::DizPath, JobField::VolumeSize}));
}

TEST(PackagingJob, RefusesValuesItsControlsDoNotAccept)
{
    PackagingJob job;
    EXPECT_FALSE(job.setVolumeSize(250));
    EXPECT_FALSE(job.setVolumeSize(-1));
    EXPECT_FALSE(job.setCompression(6));
    EXPECT_FALSE(job.setExtraFirstZipOnly(3));
    EXPECT_EQ(job.volumeSize(), 3);
    EXPECT_EQ(job.compression(), 3);
    EXPECT_TRUE(job.setVolumeSize(199));
}

TEST(PackagingJob, NameLimitCutsAtTheRight)
{
    PackagingJob job;
    job.setArchiveName("abcdefghij");
    EXPECT_EQ(job.archiveName(), "abcdef");
    // At the start limit of 6 the twelve letters would be cut before the check.
    job.setArchiveNameLimit(20);
    job.setArchiveName("abcdefghijkl");
    EXPECT_EQ(job.archiveName(), "abcdefghijkl");
    // Lowering the limit also cuts a name already held.
    job.setArchiveNameLimit(5);
    EXPECT_EQ(job.archiveName(), "abcde");
}
