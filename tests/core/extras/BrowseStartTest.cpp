#include <gtest/gtest.h>

#include "ExtrasFixture.h"
#include "analysis/DriveSpace.h"
#include "analysis/SourceMeasure.h"
#include "extras/DizPage.h"
#include "extras/NfoPage.h"
#include "extras/SkipList.h"
#include "job/BrowseStart.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

class IdleView : public MeasureView {
public:
    void beginMeasuring() override {}
    void endMeasuring() override {}
};

// One Browse: the field it starts from, the field it falls back to, and
// how it is opened; returns the folder the dialog was asked to start in.
struct BrowseCase {
    const char* name;
    void (PackagingJob::*setField)(const std::string&);
    void (PackagingJob::*setFallback)(const std::string&); // null: none
    std::string (*open)(ExtrasFixture&);
};

std::string lastFileStart(ExtrasFixture& f)
{
    return f.dialogs.fileRequests.empty() ? "<none>" : f.dialogs.fileRequests.back().initDir;
}

std::string lastFolderStart(ExtrasFixture& f)
{
    return f.dialogs.folderRequests.empty() ? "<none>" : f.dialogs.folderRequests.back().startFolder;
}

const BrowseCase kBrowses[] = {
    {"source", &PackagingJob::setSourcePath, nullptr,
     [](ExtrasFixture& f) {
         f.dialogs.answerFolder(std::nullopt);
         IdleView view;
         FixedDriveInfo drives;
         ChooseSource(f.job, f.state, f.places, f.dialogs, drives, view);
         return lastFolderStart(f);
     }},
    {"image", &PackagingJob::setSourcePath, nullptr,
     [](ExtrasFixture& f) {
         f.job.setSourceIsIso(true);
         f.dialogs.answerFile(std::nullopt);
         IdleView view;
         FixedDriveInfo drives;
         ChooseSource(f.job, f.state, f.places, f.dialogs, drives, view);
         return lastFileStart(f);
     }},
    {"zip folder", &PackagingJob::setZipFolder, nullptr,
     [](ExtrasFixture& f) {
         f.dialogs.answerFolder(std::nullopt);
         FixedDriveInfo drives;
         ChooseZipFolder(f.job, f.state, f.dialogs, drives);
         return lastFolderStart(f);
     }},
    {"skip folder", &PackagingJob::setSourcePath, nullptr,
     [](ExtrasFixture& f) {
         f.dialogs.answerFolder(std::nullopt);
         FixedDriveInfo drives;
         BrowseSkipEntry(f.job, f.state, SkipKind::SubFolder, f.dialogs, drives);
         return lastFolderStart(f);
     }},
    {"skip file", &PackagingJob::setSourcePath, nullptr,
     [](ExtrasFixture& f) {
         f.dialogs.answerFile(std::nullopt);
         FixedDriveInfo drives;
         BrowseSkipEntry(f.job, f.state, SkipKind::File, f.dialogs, drives);
         return lastFileStart(f);
     }},
    {"diz", &PackagingJob::setDizPath, &PackagingJob::setSourcePath,
     [](ExtrasFixture& f) {
         f.dialogs.answerFile(std::nullopt);
         BrowseDiz(f.job, f.places, f.dialogs);
         return lastFileStart(f);
     }},
    {"nfo", &PackagingJob::setNfoPath, &PackagingJob::setDizPath,
     [](ExtrasFixture& f) {
         f.dialogs.answerFile(std::nullopt);
         BrowseNfo(f.job, f.dialogs);
         return lastFileStart(f);
     }},
    {"extra file", &PackagingJob::setExtraPath, &PackagingJob::setNfoPath,
     [](ExtrasFixture& f) {
         f.job.setExtraKind(ExtraKind::File);
         f.dialogs.answerFile(std::nullopt);
         BrowseExtra(f.job, f.dialogs);
         return lastFileStart(f);
     }},
    {"extra folder", &PackagingJob::setExtraPath, nullptr,
     [](ExtrasFixture& f) {
         f.job.setExtraKind(ExtraKind::Directory);
         f.dialogs.answerFolder(std::nullopt);
         BrowseExtra(f.job, f.dialogs);
         return lastFolderStart(f);
     }},
};

} // namespace

TEST(BrowseStart, TheFolderOfTheValueElseOfTheFallbackElseNothing)
{
    TempDir dir;
    const fs::path base = dir.folder("scripts");
    const fs::path release = dir.folder("release");
    const fs::path diz = dir.file("release/file_id.diz", "x");
    const fs::path other = dir.folder("other");
    dir.folder("scripts/rel");
    const struct {
        const char* name;
        std::string value, fallback;
        fs::path start;
    } cases[] = {
        {"empty, no fallback", "", "", {}},
        {"empty, fallback used", "", other.string(), other},
        {"a folder", release.string(), other.string(), release},
        {"a file: its folder", diz.string(), other.string(), release},
        {"a missing file in a folder that exists", (release / "gone.nfo").string(), other.string(), release},
        {"a missing folder: the fallback", (dir.path() / "gone/x.nfo").string(), other.string(), other},
        {"both missing", (dir.path() / "gone/x").string(), (dir.path() / "gone/y").string(), {}},
        {"relative: from the base", "rel/x.nfo", "", base / "rel"},
        {"relative fallback", "", "rel", base / "rel"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrowseStartFolder(c.value, c.fallback, base), c.start) << c.name;
}

// Every Browse with its field empty, set, set to a missing file and set to
// a relative path; empty means the dialog's home folder.
TEST(BrowseStart, EachBrowseStartsAtItsFieldElseItsFallback)
{
    for (const BrowseCase& b : kBrowses) {
        ExtrasFixture f;
        const fs::path scripts = f.dir.folder("scripts");
        const fs::path field = f.dir.folder("field");
        const fs::path fieldFile = f.dir.file("field/file.txt", "x");
        const fs::path fallback = f.dir.folder("fallback");
        f.dir.folder("scripts/rel");
        const fs::path source = f.dir.folder("source");
        const struct {
            const char* name;
            std::string value;
            fs::path start;
        } cases[] = {
            {"empty", "", b.setFallback ? fallback : fs::path()},
            {"a folder", field.string(), field},
            {"a file", fieldFile.string(), field},
            {"a missing file", (field / "gone.txt").string(), field},
            {"relative", "rel", scripts / "rel"},
        };
        for (const auto& c : cases) {
            PackagingJob& job = f.job;
            job.setResolveFrom(scripts);
            // The skip Browses and the zip folder need a source first.
            job.setSourcePath(source.string());
            if (b.setFallback)
                (job.*b.setFallback)(fallback.string());
            (job.*b.setField)(c.value);
            if (b.setField == &PackagingJob::setSourcePath && c.value.empty())
                continue; // these Browses refuse to open without a source
            EXPECT_EQ(fs::path(b.open(f)), c.start) << b.name << ": " << c.name;
        }
    }
}
