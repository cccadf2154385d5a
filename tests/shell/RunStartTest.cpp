#include <QLabel>
#include <QToolButton>

#include <functional>

#include "MainWindowFixture.h"
#include "ScriptedArchiver.h"
#include "ZipContents.h"
#include "extras/ZipCommentFile.h"
#include "run/RunValidation.h"
#include "shell/ListBar.h"
#include "shell/Twips.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

class RunStart : public MainWindowFixture {
protected:
    ProcessRunner* processRunner() override { return &runner; }

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        runner.whileRunning = [this] {
            minimizedDuringRun = window->isMinimized();
            progressDuringRun = window->progressPageVisible();
            panelDuringRun = window->sourcePanelText();
        };
        source = dir.folder("src").string();
        window->job().setSourcePath(source);
        window->job().setArchiveName("demo");
        window->job().setWorkDrive(dir.folder("drive").string());
        // Volumes only: the checks of a zipping run need diz, nfo and folder.
        window->job().setWrapInZips(false);
    }

    // A job that makes zips, into the folder "zips".
    void makeZips()
    {
        PackagingJob& job = window->job();
        job.setWrapInZips(true);
        job.setDizPath(dir.file("user/file_id.diz", "Demo\r\n").string());
        job.setNfoPath(dir.file("user/demo.nfo", "nfo\r\n").string());
        job.setZipFolder(dir.folder("zips").string());
    }

    ScriptedArchiver runner;
    // What the window showed while the archiver ran.
    bool minimizedDuringRun = false;
    bool progressDuringRun = false;
    std::string panelDuringRun;
    std::string source;
};

} // namespace

TEST_F(RunStart, ZarvoRunsTheArchiverFromTheProgressPage)
{
    runner.writes({"demo.part1.rar", "demo.part2.rar"});
    QTest::mouseClick(listBar(*window)->itemButton("Zarvo!"), Qt::LeftButton);

    ASSERT_EQ(runner.lines.size(), 1u);
    EXPECT_TRUE(progressDuringRun);
    EXPECT_TRUE(minimizedDuringRun);
    EXPECT_EQ(panelDuringRun, "\"" + source + "\"");

    EXPECT_FALSE(window->isMinimized());
    EXPECT_EQ(window->currentPage(), Page::Progress);
    EXPECT_EQ(progressPage(*window)->pos(), twipsPoint(1190, 580));
    EXPECT_EQ(window->title(), " Zarvo!");
    EXPECT_EQ(window->job().sourcePath(), source);
    EXPECT_EQ(part<QLabel>(progressPage(*window), "zipCountLabel")->text(), " 2 Rar's");
}

TEST_F(RunStart, NoVolumeEndsAborted)
{
    windowAction(*window, "startRunAction")->trigger();
    ASSERT_EQ(runner.lines.size(), 1u);
    EXPECT_EQ(part<QLabel>(progressPage(*window), "currentFileLabel")->text(), "Aborted");
    EXPECT_EQ(window->job().sourcePath(), source);
    EXPECT_EQ(endStatus, -1);
}

TEST_F(RunStart, AZipFolderThatCannotBeWrittenOpensTheZipPageBeforeTheArchiver)
{
    makeZips();
    window->job().setZipFolder((dir.file("plain", "x") / "zips").string());
    dialogs.answerMessage(Button::Ok);
    QTest::mouseClick(listBar(*window)->itemButton("Zarvo!"), Qt::LeftButton);

    EXPECT_TRUE(runner.lines.empty());
    EXPECT_EQ(window->currentPage(), Page::Zip);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], (Message{"Zarvo32 error", std::string(kZipFolderUnwritable) + " (Not a directory)",
                                            Icon::Stop, Buttons::Ok}));
    EXPECT_TRUE(FileNamesIn(dir.path() / "drive").empty());
    EXPECT_EQ(endStatus, -1);
}

TEST_F(RunStart, ACommentHoldingTheZipEndSignatureIsToldBeforeTheArchiver)
{
    makeZips();
    window->state().settings.zipCommentOn = true;
    window->state().settings.zipCommentPath = dir.file("program/temp/art.txt", std::string("PK\x05\x06", 4)).string();
    dialogs.answerMessage(Button::Ok);
    QTest::mouseClick(listBar(*window)->itemButton("Zarvo!"), Qt::LeftButton);

    EXPECT_TRUE(runner.lines.empty());
    EXPECT_EQ(window->currentPage(), Page::Progress) << "the comment has no page of its own";
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], errorMessage(kZipHeaderHoldsEndSignature, Icon::Exclamation));
    EXPECT_TRUE(FileNamesIn(dir.path() / "zips").empty());
    EXPECT_TRUE(FileNamesIn(dir.path() / "drive").empty());
}

// What the run would need later is looked for before the archiver starts:
// its page opens with the message naming it, and no work folder is made.
TEST_F(RunStart, AFileGoneSinceTheLoadOrAMissingArchiverIsToldOnItsPage)
{
    struct Case {
        const char* what;
        std::function<std::string(PackagingJob&)> take; // what is gone, as the message names it
        Page page;
        std::string text;
    };
    const auto removed = [](const std::string& path) {
        fs::remove_all(path);
        return path;
    };
    const Case cases[] = {
        {"diz", [&](PackagingJob& j) { return removed(j.dizPath()); }, Page::Diz, "Diz file is missing\n"},
        {"nfo", [&](PackagingJob& j) { return removed(j.nfoPath()); }, Page::Nfo, "Nfo file is missing\n"},
        {"extra file",
         [&](PackagingJob& j) {
             j.setExtraKind(ExtraKind::File);
             j.setExtraPath(dir.file("user/extra.txt", "x").string());
             return removed(j.extraPath());
         },
         Page::Nfo, "Extra file is missing\n"},
        {"extra folder",
         [&](PackagingJob& j) {
             j.setExtraKind(ExtraKind::Directory);
             j.setExtraPath(dir.folder("user/extras").string());
             return removed(j.extraPath());
         },
         Page::Nfo, "Extra directory is missing\n"},
        {"rar",
         [&](PackagingJob&) {
             runner.found = false;
             return std::string();
         },
         Page::Zip,
         "rar was not found: install the package \"rar\" (in Debian's non-free section), or choose Ace on the Zip "
         "page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeZips();
        window->job().setExtraPath("");
        runner.found = true;
        dialogs.messages.clear();
        const std::string gone = c.take(window->job());
        window->showPage(Page::Source);
        dialogs.answerMessage(Button::Ok);
        QTest::mouseClick(listBar(*window)->itemButton("Zarvo!"), Qt::LeftButton);

        EXPECT_TRUE(runner.lines.empty());
        EXPECT_EQ(window->currentPage(), c.page);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0], errorMessage(c.text + gone));
        EXPECT_TRUE(FileNamesIn(dir.path() / "drive").empty());
        EXPECT_EQ(endStatus, -1);
    }
}

TEST_F(RunStart, TheHintLineNamesTheOlderZipsThatRemain)
{
    makeZips();
    const std::string emptyZip = std::string("PK\x05\x06", 4) + std::string(18, '\0');
    for (const char* older : {"demo01.zip", "demo02.zip", "demo03.zip", "demo04.zip", "demo05.zip"})
        dir.file(std::string("zips/") + older, emptyZip);
    runner.writes({"demo.part1.rar", "demo.part2.rar"});
    dialogs.answerMessage(Button::Ok); // "Overwrite?"
    QTest::mouseClick(listBar(*window)->itemButton("Zarvo!"), Qt::LeftButton);

    EXPECT_EQ(part<QLabel>(progressPage(*window), "currentFileLabel")->text(), "Ripping complete");
    EXPECT_EQ(part<HintLabel>(progressPage(*window), "hintLabel")->text(),
              "Older zips remain in the zip folder: demo03.zip to demo05.zip");
    EXPECT_EQ(ReadZip(dir.path() / "zips" / "demo02.zip")->entries.at(0).name, "demo.part2.rar");
    EXPECT_EQ(endStatus, -1);

    // A run that leaves none clears the line.
    for (const char* older : {"demo03.zip", "demo04.zip", "demo05.zip"})
        fs::remove(dir.path() / "zips" / older);
    window->showPage(Page::Source); // "Zarvo!" starts no run while the progress page shows
    dialogs.answerMessage(Button::Ok);
    QTest::mouseClick(listBar(*window)->itemButton("Zarvo!"), Qt::LeftButton);
    EXPECT_EQ(part<QLabel>(progressPage(*window), "currentFileLabel")->text(), "Ripping complete");
    EXPECT_EQ(part<HintLabel>(progressPage(*window), "hintLabel")->text(), "");
}
