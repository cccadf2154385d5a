/*
 * Runs each writer of a work file and checks the permissions of what it leaves on disk. A table
 * pairs a name with a function that sets up its own input, calls the writer and returns the path
 * written. One parameterized test runs every entry twice, into a new folder and over a file with
 * wide permissions, and also looks at the folders made on the way.
 */
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

#include "ExtrasFixture.h"
#include "analysis/SizeReport.h"
#include "extras/DizNumbering.h"
#include "extras/EditorFiles.h"
#include "extras/Nfo.h"
#include "extras/RecentScriptsFile.h"
#include "extras/SettingsFile.h"
#include "run/SkipFile.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

// A writer of a work file, and the file it writes.
struct WorkFileCase {
    const char* name;
    std::function<fs::path(ExtrasFixture&)> write; // the file written; empty when it failed
    // Found by gtest through the argument's type; without it a failing case would be shown as the
    // raw bytes of the struct.
    friend void PrintTo(const WorkFileCase& c, std::ostream* os) { *os << c.name; }
};

void useNumberedDiz(ExtrasFixture& f)
{
    f.job.setDizPath(f.userFile("file_id.diz", "Disk ?\?/?? of the set\r\n"));
    f.job.setDizAutoNumber(true);
    f.job.setDizColumn("6");
    f.job.setDizLine("1");
}

const WorkFileCase kWorkFiles[] = {
    {"SkipFile",
     [](ExtrasFixture& f) { return WriteSkipFile("/src/a/*.*", f.places) ? f.places.skipFile() : fs::path(); }},
    {"SizeReport",
     [](ExtrasFixture& f) {
         return WriteSizeReport(f.places.sizeReport(), "/src", TreeTotals{}) ? f.places.sizeReport() : fs::path();
     }},
    {"DizTestCopyKeptForTheEditor",
     [](ExtrasFixture& f) {
         useNumberedDiz(f);
         f.state.session.dizTestShowsResult = true;
         return TestDizNumbering(f.job, f.state, f.places, f.launcher).isNone() ? f.places.dizTestCopy() : fs::path();
     }},
    {"NumberedDiz",
     [](ExtrasFixture& f) {
         useNumberedDiz(f);
         f.state.run.zipIndex = 1;
         f.state.run.zipCount = 2;
         return WriteNumberedDiz(f.job, f.state, f.places) ? f.places.workingDiz() : fs::path();
     }},
    {"CopiedDiz",
     [](ExtrasFixture& f) {
         f.job.setDizPath(f.userFile("file_id.diz", "Demo\r\n"));
         return CopyDizToWorking(f.job, f.places) ? f.places.workingDiz() : fs::path();
     }},
    {"TaggedNfo",
     [](ExtrasFixture& f) {
         f.job.setNfoPath(f.userFile("rel.nfo", "The release\r\n"));
         return PrepareNfo(f.job, f.state, f.places) ? f.places.workingNfo("rel.nfo") : fs::path();
     }},
    {"FileCreatedInTemp",
     [](ExtrasFixture& f) {
         const auto made = CreateInTempAndEdit("new.nfo", f.places, f.dialogs, f.launcher);
         return made.file ? fs::path(*made.file) : fs::path();
     }},
    {"RecentScripts",
     [](ExtrasFixture& f) {
         WriteRecentScripts(f.places, {"/home/me/a.rip"});
         return f.places.recentScriptsFile();
     }},
    {"ZipCommentCopyInTemp",
     [](ExtrasFixture& f) {
         f.dialogs.answerFile(f.userFile("Header.txt", "Released by us\r\n"));
         ZipCommentClick(f.places, f.state, f.dialogs);
         // The click returns no path, so the switch tells whether the copy was made; the state
         // then holds the path of the copy, not of the picked file.
         return f.state.settings.zipCommentOn ? fs::path(f.state.settings.zipCommentPath) : fs::path();
     }},
};

class WorkFileModes : public ::testing::TestWithParam<WorkFileCase> {};

// Only the user may read a work file: a new one is made 0600, and one left
// readable by others (an older version's) is narrowed when written again.
TEST_P(WorkFileModes, AreForTheUserOnly)
{
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "over an older file readable by all" : "new");
        ExtrasFixture f;
        const fs::path file = GetParam().write(f);
        ASSERT_FALSE(file.empty()) << "the writer failed";
        // chmod is not cut down by the umask, so the file really gets 0666. A mode given when
        // opening a file counts only if the file is created, so the second write has to narrow
        // this one explicitly.
        if (older) {
            ::chmod(file.c_str(), 0666);
            // A second fixture on the same folder acts as a new start. With the state of the
            // first, the zip comment click would turn the comment off instead of writing the copy
            // again.
            ExtrasFixture again;
            again.places = f.places;
            ASSERT_EQ(GetParam().write(again), file);
        }
        EXPECT_EQ(FileMode(file), 0600u);
        // The folders made for them (temp) are the user's only too.
        for (const auto& e : fs::directory_iterator(f.places.programDir)) {
            if (e.is_directory()) {
                EXPECT_EQ(FileMode(e.path()), 0700u) << e.path().filename();
            }
        }
    }
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Writers, WorkFileModes, ::testing::ValuesIn(kWorkFiles),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
