/*
 * Checks when a job counts as changed against its saved script. ScriptFieldsOf takes a copy of
 * what a script would hold, and JobDiffers compares a job with that copy later. Two tables of
 * single edits split the job's setters: those in kScriptEdits must make a difference, those in
 * kOtherEdits must not. A setter for a new job field belongs in one of the two tables.
 */
#include <gtest/gtest.h>

#include <functional>

#include "job/ScriptFields.h"

using namespace zarvo;

namespace {

// One named change to a job; the name shows in the failure message through SCOPED_TRACE.
struct Edit {
    const char* what;
    std::function<void(PackagingJob&)> apply;
};

// One edit of each field a script holds.
const Edit kScriptEdits[] = {
    {"source", [](PackagingJob& j) { j.setSourcePath("/data/src"); }},
    {"skip list", [](PackagingJob& j) { j.setSkipList("/data/src/a\r\n"); }},
    {"diz", [](PackagingJob& j) { j.setDizPath("/data/file_id.diz"); }},
    {"numbering", [](PackagingJob& j) { j.setDizAutoNumber(true); }},
    {"column", [](PackagingJob& j) { j.setDizColumn("30"); }},
    {"line", [](PackagingJob& j) { j.setDizLine("2"); }},
    {"nfo", [](PackagingJob& j) { j.setNfoPath("/data/rel.nfo"); }},
    {"first zip only", [](PackagingJob& j) { j.setExtraFirstZipOnly(1); }},
    {"extra is a file", [](PackagingJob& j) { j.setExtraKind(ExtraKind::File); }},
    {"extra", [](PackagingJob& j) { j.setExtraPath("/data/extra.txt"); }},
    {"zip folder", [](PackagingJob& j) { j.setZipFolder("/data/zips"); }},
    {"name", [](PackagingJob& j) { j.setArchiveName("demo"); }},
    {"size", [](PackagingJob& j) { j.setVolumeSize(5); }},
    {"compression", [](PackagingJob& j) { j.setCompression(5); }},
    {"zip extra", [](PackagingJob& j) { j.setZipExtra(true); }},
};

// Fields no script holds, and a choice a script cannot tell apart.
const Edit kOtherEdits[] = {
    {"work drive", [](PackagingJob& j) { j.setWorkDrive("/media/usb"); }},
    {"archiver", [](PackagingJob& j) { j.setArchiver(Archiver::Ace); }},
    {"image", [](PackagingJob& j) { j.setSourceIsIso(true); }},
    {"volumes only", [](PackagingJob& j) { j.setWrapInZips(false); }},
    {"name limit", [](PackagingJob& j) { j.setArchiveNameLimit(20); }},
    {"resolve-from folder", [](PackagingJob& j) { j.setResolveFrom("/elsewhere"); }},
    {"extra is a folder (written as not a file)", [](PackagingJob& j) { j.setExtraKind(ExtraKind::Directory); }},
};

} // namespace

TEST(ScriptFields, EachFieldOfAScriptMakesTheJobDiffer)
{
    for (const Edit& edit : kScriptEdits) {
        SCOPED_TRACE(edit.what);
        // A new job for each edit keeps the edits apart, so a difference can come from this one
        // alone. The edit must set something other than the start value, such as size 5 where a
        // job starts at 3, or nothing would differ.
        PackagingJob job;
        const ScriptFields saved = ScriptFieldsOf(job);
        EXPECT_FALSE(JobDiffers(job, saved));
        edit.apply(job);
        EXPECT_TRUE(JobDiffers(job, saved));
    }
}

TEST(ScriptFields, WhatNoScriptHoldsLeavesTheJobAsSaved)
{
    for (const Edit& edit : kOtherEdits) {
        SCOPED_TRACE(edit.what);
        PackagingJob job;
        const ScriptFields saved = ScriptFieldsOf(job);
        edit.apply(job);
        EXPECT_FALSE(JobDiffers(job, saved));
    }
}

TEST(ScriptFields, AnEditTakenBackLeavesTheJobAsSaved)
{
    PackagingJob job;
    job.setArchiveName("demo");
    const ScriptFields saved = ScriptFieldsOf(job);
    // What counts is the value, not that something was set: both calls change the name, yet the
    // job ends up equal to the saved fields.
    job.setArchiveName("demo2");
    job.setArchiveName("demo");
    EXPECT_FALSE(JobDiffers(job, saved));
}

TEST(ScriptFields, NothingSavedDiffersFromEveryJob)
{
    // Without saved fields even an untouched job counts as different.
    EXPECT_TRUE(JobDiffers(PackagingJob{}, std::nullopt));
}
