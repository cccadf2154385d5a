/*
 * These tests trigger the main window's open and save script actions and check what follows: the
 * caption, the session state, the job's fields, the page shown and the files on disk. File dialogs
 * are answered from a list, so a test gives its answers, in order, before it triggers the action
 * that uses them. Paths the dialogs were asked with and messages shown are recorded and compared
 * afterwards. Scripts to open are built from a complete job on real files, and saved ones are read
 * back, so both directions meet in the same text format.
 */
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "CompleteJob.h"
#include "MainWindowFixture.h"
#include "ScriptBytes.h"
#include "job/ScriptFile.h"
#include "platform/TextFile.h"
#include "shell/ListBar.h"

using namespace zarvo;

namespace {

class ScriptMenu : public MainWindowFixture {
protected:
    // A complete job on real files, as a script's lines.
    std::string completeScript() { return ScriptBytes(ScriptLines(CompleteJobIn(dir), std::tm{})); }
    // The folder below which CompleteJobIn puts src, zips, file_id.diz and rel.nfo; the tests that
    // rename or delete those files rely on it having run first. The result is a plain byte string,
    // so names that are not UTF-8 pass through unchanged.
    std::string w(const std::string& relative) const { return (dir.path() / "work" / relative).string(); }
};

} // namespace

// The caption shows only the file name, while the session keeps the whole path. The answer already
// ends in ".rip", so nothing is appended to it.
TEST_F(ScriptMenu, SaveWritesTheJobAndNamesTheScriptInTheCaption)
{
    window->job().setSourcePath("/data/src");
    const std::string path = (dir.path() / "Saved Job.rip").string();
    dialogs.answerFile(path);
    windowAction(*window, "saveScriptAction")->trigger();

    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    ExpectFileRequest(dialogs.fileRequests[0], {.fileName = "*.rip",
                                                .filter = "Script (*.rip)|*.rip|",
                                                .title = "Save script",
                                                .initDir = places.homeDir.string(),
                                                .flags = 4});
    EXPECT_EQ(shownTitle(*window), "Zarvo32 - Saved Job.rip");
    EXPECT_EQ(window->state().session.scriptPath, path); // kept as chosen
    const auto lines = readLines(path);
    ASSERT_TRUE(lines.has_value());
    // Only the start of the header is compared: rfind from position 0 can match nowhere but at the
    // beginning.
    EXPECT_EQ(lines->at(0).rfind("Zarvo32 script - ", 0), 0u);
    EXPECT_EQ(lines->at(1), "Source: /data/src");
}

// A name typed without extension is saved as a script the desktop knows.
TEST_F(ScriptMenu, SaveAddsTheScriptExtensionToANameWithoutOne)
{
    // Each trigger uses up one answer: "job" becomes "job.rip", but "job.txt" has an extension
    // already and keeps it. The last check makes sure that no file is left under the bare name.
    dialogs.answerFile((dir.path() / "job").string());
    dialogs.answerFile((dir.path() / "job.txt").string());
    windowAction(*window, "saveScriptAction")->trigger();
    EXPECT_EQ(shownTitle(*window), "Zarvo32 - job.rip");
    windowAction(*window, "saveScriptAction")->trigger();
    EXPECT_EQ(shownTitle(*window), "Zarvo32 - job.txt");
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "job.rip"));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "job.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "job"));
}

// Open and Save start where the last script of this session was opened or
// saved; a cancelled dialog or a failed save changes nothing.
TEST_F(ScriptMenu, BothDialogsStartInTheFolderOfTheLastScript)
{
    const auto opened = dir.file("work/job.rip", completeScript());
    // The name has no extension, so the file on disk becomes "copy.rip"; the folder is what the
    // fifth dialog must start in.
    const auto saved = dir.folder("saved") / "copy";
    dialogs.answerFile(std::nullopt);
    dialogs.answerFile(opened.string());
    dialogs.answerFile((dir.path() / "missing/x.rip").string());
    dialogs.answerFile(saved.string());
    dialogs.answerFile(std::nullopt);
    windowAction(*window, "openScriptAction")->trigger();
    windowAction(*window, "openScriptAction")->trigger();
    windowAction(*window, "saveScriptAction")->trigger();
    windowAction(*window, "saveScriptAction")->trigger();
    windowAction(*window, "openScriptAction")->trigger();

    ASSERT_EQ(dialogs.fileRequests.size(), 5u);
    // Dialogs 0 and 1 start at home, as the first was cancelled. Opening work/job.rip in dialog 1
    // moves the start to "work" for dialog 2. That save fails because "missing" does not exist, so
    // dialog 3 starts in "work" again. Its save succeeds, and dialog 4 starts in "saved".
    const std::vector<std::string> startFolders{places.homeDir.string(), places.homeDir.string(),
                                                (dir.path() / "work").string(), (dir.path() / "work").string(),
                                                saved.parent_path().string()};
    // Compared as paths, element by element, so a doubled separator would not count as a
    // difference.
    for (size_t i = 0; i < startFolders.size(); ++i)
        EXPECT_EQ(std::filesystem::path(dialogs.fileRequests[i].initDir), std::filesystem::path(startFolders[i]))
            << "dialog " << i;
    EXPECT_TRUE(std::filesystem::is_regular_file(saved.string() + ".rip"));
}

TEST_F(ScriptMenu, SaveCancelledOrEmptyOrUnwritableLeavesTheCaption)
{
    // The unwritable name has to come last, because the session path checked below is the one left
    // by the final save.
    dialogs.answerFile(std::nullopt);
    dialogs.answerFile("");
    const std::string unwritable = (dir.path() / "missing" / "x.rip").string();
    dialogs.answerFile(unwritable);
    for (int i = 0; i < 3; ++i)
        windowAction(*window, "saveScriptAction")->trigger();
    EXPECT_EQ(shownTitle(*window), "Zarvo32");
    // A failed save still records the chosen path in the session, although the caption stays as it
    // was and no message appears.
    EXPECT_EQ(window->state().session.scriptPath, unwritable);
    EXPECT_TRUE(dialogs.messages.empty());
}

// The resets do not depend on a file being chosen: opening clears the skip list, the image box and
// the complete mark even when the dialog is cancelled. All three are set beforehand so that the
// change can be seen.
TEST_F(ScriptMenu, CancelledOpenStillEmptiesTheSkipListAndClearsTheImageBox)
{
    window->job().setSkipList("/s/a/*.*\r\n");
    window->job().setSourceIsIso(true);
    window->state().session.jobComplete = true;
    dialogs.answerFile(std::nullopt);
    windowAction(*window, "openScriptAction")->trigger();

    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].title, "Open script");
    EXPECT_EQ(dialogs.fileRequests[0].fileName, "*.rip");
    EXPECT_EQ(window->job().skipList(), "");
    EXPECT_FALSE(window->job().sourceIsIso());
    EXPECT_FALSE(window->state().session.jobComplete);
    EXPECT_EQ(shownTitle(*window), "Zarvo32");
}

TEST_F(ScriptMenu, OpenLoadsChecksAndMeasures)
{
    // The free space has to be set before the script is opened, as the label is filled during the
    // open: 523000000 bytes are shown as "523 M".
    drives.setFree(dir.path().string(), 523000000);
    const auto path = dir.file("work/job.rip", completeScript());
    dialogs.answerFile(path.string());
    // Seen while the label is painted before the measurement.
    bool browseOn = true, listBarOn = true;
    QString shown;
    // The trigger runs to its end before returning, so this timer can fire in time only if the
    // action handles events itself while it is working. If it did not, browseOn and listBarOn
    // would keep their true and shown would stay empty, and the three checks after the trigger
    // would fail.
    QTimer::singleShot(0, window.get(), [&] {
        browseOn = part<QPushButton>(sourcePage(*window), "browseButton")->isEnabled();
        listBarOn = listBar(*window)->isEnabled();
        shown = part<QLabel>(sourcePage(*window), "sourceSizeLabel")->text();
    });
    windowAction(*window, "openScriptAction")->trigger();
    EXPECT_FALSE(browseOn);
    EXPECT_FALSE(listBarOn);
    EXPECT_EQ(shown, "Calculating files and size");
    // The controls locked during the measurement must be usable again once the action has
    // returned.
    EXPECT_TRUE(part<QPushButton>(sourcePage(*window), "browseButton")->isEnabled());
    EXPECT_TRUE(listBar(*window)->isEnabled());

    EXPECT_TRUE(window->state().session.jobComplete);
    EXPECT_EQ(shownTitle(*window), "Zarvo32 - job.rip");
    EXPECT_EQ(window->job().archiveName(), "demo");
    EXPECT_EQ(part<QLabel>(zipPage(*window), "freeSpaceLabel")->text(), "Free space  523 M");
    EXPECT_EQ(part<QLabel>(sourcePage(*window), "sourceSizeLabel")->text().toStdString(),
              window->state().source.sizeText);
    // The label was just compared with the state, which would also hold if both still had their
    // starting text. A fresh JobState supplies that text, so this check proves that it was
    // replaced.
    EXPECT_NE(window->state().source.sizeText, JobState{}.source.sizeText) << "the source was measured";
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ScriptMenu, OpenOfAScriptWithADeletedDizShowsTheDizPage)
{
    const auto path = dir.file("work/job.rip", completeScript());
    // Deleted only after completeScript has made the files and the text, so the script names a diz
    // that is gone. Opening then empties that field and leaves the job incomplete, yet the caption
    // names the script as loaded.
    std::filesystem::remove(w("file_id.diz"));
    dialogs.answerFile(path.string());
    windowAction(*window, "openScriptAction")->trigger();
    EXPECT_FALSE(window->state().session.jobComplete);
    EXPECT_EQ(window->currentPage(), Page::Diz);
    EXPECT_EQ(window->job().dizPath(), "");
    EXPECT_EQ(shownTitle(*window), "Zarvo32 - job.rip");
}

TEST_F(ScriptMenu, OpenOfABrokenScriptSaysSoAndKeepsWhatWasRead)
{
    const auto path = dir.file("work/bad.rip", "header\r\nSource: " + w("src") + "\r\nSkip: \r\n");
    // The source folder really exists and has a file in it; what the job still lacks is the rest,
    // and the window ends on the Diz page.
    dir.file("work/src/a.bin", "data");
    dialogs.answerFile(path.string());
    windowAction(*window, "openScriptAction")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], errorMessage("Error in Zarvo script\nError in script \"" + path.string() +
                                                    "\": line 4: the script ends inside the skip block",
                                                Icon::Stop));
    EXPECT_EQ(window->job().sourcePath(), w("src"));
    EXPECT_FALSE(window->state().session.jobComplete);
    EXPECT_EQ(window->currentPage(), Page::Diz); // the check goes on after the error
}

// Names that are no valid UTF-8 go from the script through the window's
// controls and back into a saved script byte for byte.
TEST_F(ScriptMenu, OpenAndSaveKeepNamesThatAreNoUtf8)
{
    PackagingJob job = CompleteJobIn(dir);
    // Bytes such as \xfe and \xff never occur in UTF-8, and \xe9 before a dot is an unfinished
    // sequence. A plain UTF-8 conversion to QString would replace them, and the files could no
    // longer be found.
    const std::string folder = w("notes\xfe");
    std::filesystem::rename(w("src"), w("src\xff"));
    std::filesystem::rename(w("zips"), w("zips\xfd"));
    std::filesystem::create_directory(folder);
    std::filesystem::rename(w("file_id.diz"), folder + "/file_id.diz");
    std::filesystem::rename(w("rel.nfo"), folder + "/rel\xe9.nfo");
    dir.file("work/src\xff/sub\xfc/b.bin", "more");
    // The job still has the old names from CompleteJobIn, so each field has to follow its renamed
    // file before the script text is made.
    job.setSourcePath(w("src\xff"));
    job.setSkipList(w("src\xff/sub\xfc") + "/*.*\r\n");
    job.setDizPath(folder + "/file_id.diz");
    job.setNfoPath(folder + "/rel\xe9.nfo");
    job.setExtraKind(ExtraKind::Directory);
    job.setExtraPath(folder);
    job.setZipFolder(w("zips\xfd"));
    const std::string written = ScriptBytes(ScriptLines(job, std::tm{}));
    dialogs.answerFile(dir.file("work/job.rip", written).string());
    windowAction(*window, "openScriptAction")->trigger();
    EXPECT_TRUE(window->state().session.jobComplete) << "every name is found";

    const std::string saved = w("saved.rip");
    dialogs.answerFile(saved);
    windowAction(*window, "saveScriptAction")->trigger();
    const auto again = readBytes(saved);
    ASSERT_TRUE(again);
    // The header line is left out, since the expected text was built with an empty std::tm.
    // Without any line break, find gives npos, npos + 1 wraps to 0 and the whole text is compared.
    const auto afterHeader = [](const std::string& bytes) { return bytes.substr(bytes.find('\n') + 1); };
    EXPECT_EQ(afterHeader(*again), afterHeader(written));
}

// Save script into another folder keeps naming the same files: a relative
// path becomes the path from the new folder when it needs no ".." step,
// else the absolute path the job uses now; the fields take the texts
// written, and a failed save leaves them as they were.
TEST_F(ScriptMenu, SaveIntoAnotherFolderRewritesTheRelativePathsToNameTheSameFiles)
{
    namespace fs = std::filesystem;
    using Get = const std::string& (PackagingJob::*)() const;
    using Set = void (PackagingJob::*)(const std::string&);
    const fs::path base = dir.folder("job");
    // A hex escape runs on for as long as hex digits follow, so the character after \xe9 must not
    // be one; "j" is not.
    const std::string notUtf8 = "d\xe9j\xe0";
    dir.folder("job/sub");
    dir.folder("job/" + notUtf8);
    dir.folder("other");
    // Both links lead into job/sub. Saving through them must count as saving there, which is why
    // "sub/x.nfo" is expected to become "x.nfo" and not an absolute path.
    fs::create_directory_symlink(base / "sub", dir.path() / "linked");
    dir.file("job/sub/real.rip", "");
    fs::create_symlink(base / "sub/real.rip", dir.path() / "other/link.rip");
    // Each row sets one field to text, saves to saveTo and expects the field to read written and
    // to resolve to names. From job, "./sub/src" saved into job/sub becomes "src". "zips" saved
    // into other would need "../job/zips", so it becomes absolute. An absolute path made from a
    // text with ".." keeps that step as it is, and a skip entry keeps its wildcard and line end.
    const struct {
        const char* what;
        Get get;
        Set set;
        std::string text;
        fs::path saveTo;
        std::string written;
        std::string names; // empty: no file
    } rows[] = {
        {"the same folder", &PackagingJob::sourcePath, &PackagingJob::setSourcePath, "sub/src", base / "a.rip",
         "sub/src", (base / "sub/src").string()},
        {"a subfolder", &PackagingJob::sourcePath, &PackagingJob::setSourcePath, "./sub/src", base / "sub/a.rip", "src",
         (base / "sub/src").string()},
        {"a sibling", &PackagingJob::zipFolder, &PackagingJob::setZipFolder, "zips", dir.path() / "other/a.rip",
         (base / "zips").string(), (base / "zips").string()},
        {"a .. step", &PackagingJob::dizPath, &PackagingJob::setDizPath, "../shared/file_id.diz", base / "sub/a.rip",
         (base / "../shared/file_id.diz").string(), (base / "../shared/file_id.diz").string()},
        {"a linked folder", &PackagingJob::nfoPath, &PackagingJob::setNfoPath, "sub/x.nfo", dir.path() / "linked/a.rip",
         "x.nfo", (base / "sub/x.nfo").string()},
        {"a linked script", &PackagingJob::nfoPath, &PackagingJob::setNfoPath, "sub/x.nfo",
         dir.path() / "other/link.rip", "x.nfo", (base / "sub/x.nfo").string()},
        {"a wildcard skip entry", &PackagingJob::skipList, &PackagingJob::setSkipList, "sub/skipme/*.*\r\n",
         base / "sub/a.rip", "skipme/*.*\r\n", (base / "sub/skipme/*.*\r\n").string()},
        {"a name that is not UTF-8", &PackagingJob::extraPath, &PackagingJob::setExtraPath, notUtf8 + "/x.txt",
         base / notUtf8 / "a.rip", "x.txt", (base / notUtf8 / "x.txt").string()},
        {"an empty field", &PackagingJob::extraPath, &PackagingJob::setExtraPath, "", dir.path() / "other/a.rip", "",
         ""},
        {"a failed save", &PackagingJob::sourcePath, &PackagingJob::setSourcePath, "sub/src",
         dir.path() / "missing/a.rip", "sub/src", (base / "sub/src").string()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        PackagingJob& job = window->job();
        // All rows share the window's job, and a successful save moves its base folder to that of
        // the script. Without this reset the next row's relative text would start from the wrong
        // place.
        job.setResolveFrom(base);
        (job.*row.set)(row.text);
        dialogs.answerFile(row.saveTo.string());
        windowAction(*window, "saveScriptAction")->trigger();

        EXPECT_EQ((job.*row.get)(), row.written) << "the field shows the text written";
        // The text may change, but the file it names may not; an empty field must resolve to an
        // empty string, not to the base folder.
        EXPECT_EQ(job.resolved((job.*row.get)()), row.names);
        PackagingJob saved;
        JobState state;
        // The script is read back into a fresh job, so nothing from the window can hide a field
        // that was written wrongly.
        state.session.scriptPath = row.saveTo.string();
        // The std::string makes this a comparison of texts, not of two pointers.
        const bool writes = row.what != std::string("a failed save");
        ASSERT_EQ(ReadScript(saved, state, {}).ok, writes);
        if (!writes) {
            // After a failed save the relative texts are unchanged, so the base folder must be
            // too, or they would name other files.
            EXPECT_EQ(job.resolveFrom(), base);
            continue;
        }
        EXPECT_EQ((saved.*row.get)(), row.written);
        // The file it names, taken from the folder of the saved script.
        EXPECT_EQ(saved.resolved((saved.*row.get)()), row.names);
        EXPECT_EQ(job.resolveFrom(), saved.resolveFrom());
    }
}
