// A run works on the job as it stood at "Zarvo!": whatever is done to the
// window while it goes on, the release is made from the start's values,
// the controls that edit the job are off, and afterwards each control is
// as it was before the run.

#include <QAction>
#include <QTest>
#include <QToolButton>

#include <map>

#include "MainWindowFixture.h"
#include "ScriptedArchiver.h"
#include "ZipContents.h"
#include "job/ScriptFile.h"
#include "platform/TextFile.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

class RunKeepsJob : public MainWindowFixture {
protected:
    ProcessRunner* processRunner() override { return &archiver; }

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        PackagingJob& job = window->job();
        source = dir.folder("source/demo").string();
        job.setSourcePath(source);
        job.setDizPath(dir.file("user/file_id.diz", "DEMO\r\n").string());
        job.setNfoPath(dir.file("user/demo.nfo", "nfo\r\n").string());
        zips = dir.folder("zips");
        job.setZipFolder(zips.string());
        job.setArchiveName("demo");
        job.setVolumeSize(3);
        job.setWorkDrive(dir.folder("drive").string());
        window->state().source.sizeMB = 1.7f;
        archiver.action = [](const std::string& cmdline) {
            for (const char* name : {"demo.part1.rar", "demo.part2.rar"})
                writeBytes(ArchiveFolderOf(cmdline) / name, "volume");
        };
    }

    // Every control of the pages that edits a job field.
    std::map<std::string, QWidget*> jobControls() const
    {
        return {
            {"source Browse", part<QPushButton>(window->sourcePage, "browseButton")},
            {"ISO", part<QCheckBox>(window->sourcePage, "isoCheck")},
            {"work drive", part<QComboBox>(window->sourcePage, "driveCombo")},
            {"skip Browse", part<QPushButton>(window->skipPage, "browseButton")},
            {"skip Clear", part<QPushButton>(window->skipPage, "clearButton")},
            {"diz Browse", part<QPushButton>(window->dizPage, "browseButton")},
            {"diz Create", part<QPushButton>(window->dizPage, "createButton")},
            {"numbering None", part<QRadioButton>(window->dizPage, "noNumberingOption")},
            {"numbering on", part<QRadioButton>(window->dizPage, "numberingOption")},
            {"column", part<QLineEdit>(window->dizPage, "columnEdit")},
            {"line", part<QLineEdit>(window->dizPage, "lineEdit")},
            {"diz Test", part<QPushButton>(window->dizPage, "testButton")},
            {"nfo Browse", part<QPushButton>(window->nfoPage, "browseButton")},
            {"nfo Create", part<QPushButton>(window->nfoPage, "createButton")},
            {"extra File", part<QRadioButton>(window->nfoPage, "fileOption")},
            {"extra Directory", part<QRadioButton>(window->nfoPage, "directoryOption")},
            {"extra Browse", part<QPushButton>(window->nfoPage, "extraBrowseButton")},
            {"first zip only", part<QCheckBox>(window->nfoPage, "firstZipOnlyCheck")},
            {"zip Browse", part<QPushButton>(window->zipPage, "browseButton")},
            {"volume size", part<RisingScrollBar>(window->zipPage, "sizeBar")},
            {"archive name", part<QLineEdit>(window->zipPage, "archiveNameEdit")},
            {"Rar", part<QRadioButton>(window->zipPage, "rarOption")},
            {"Ace", part<QRadioButton>(window->zipPage, "aceOption")},
            {"compression", part<QComboBox>(window->zipPage, "compressionCombo")},
            {"zip extra", part<QCheckBox>(window->zipPage, "maxZipCompressionCheck")},
        };
    }
    std::map<std::string, bool> enabledStates() const
    {
        std::map<std::string, bool> states;
        for (const auto& [name, control] : jobControls())
            states[name] = control->isEnabled();
        return states;
    }
    std::vector<std::string> enabledControls() const
    {
        std::vector<std::string> on;
        for (const auto& [name, enabled] : enabledStates())
            if (enabled)
                on.push_back(name);
        return on;
    }

    void clickZarvo() { QTest::mouseClick(window->listBar->itemButton("Zarvo!"), Qt::LeftButton); }

    ScriptedArchiver archiver;
    std::string source;
    fs::path zips;
};

TEST_F(RunKeepsJob, TheReleaseIsMadeFromTheJobAsItStoodAtTheStart)
{
    const auto before = enabledStates();
    ASSERT_FALSE(before.at("diz Test")) << "no numbering: Test is off";
    ASSERT_FALSE(before.at("extra Browse")) << "neither File nor Directory chosen";
    ASSERT_TRUE(before.at("archive name"));

    const fs::path otherZips = dir.folder("other-zips");
    std::vector<std::string> onDuringRun;
    archiver.whileRunning = [&] {
        onDuringRun = enabledControls();
        // Through the window: the pages can still be shown, their controls
        // take nothing.
        window->showZipAction->trigger();
        EXPECT_EQ(window->currentPage(), Page::Zip);
        QTest::keyClicks(part<QLineEdit>(window->zipPage, "archiveNameEdit"), "XYZ");
        QTest::keyClick(part<RisingScrollBar>(window->zipPage, "sizeBar"), Qt::Key_Up);
        dialogs.answerFolder(otherZips.string());
        QTest::mouseClick(part<QPushButton>(window->zipPage, "browseButton"), Qt::LeftButton);
        EXPECT_TRUE(dialogs.folderRequests.empty()) << "no folder dialog during the run";
        EXPECT_EQ(part<QLineEdit>(window->zipPage, "archiveNameEdit")->text(), "demo");
        // In code, as a listener or another part of the program could.
        PackagingJob& job = window->job();
        job.setArchiveName("XYZ");
        job.setVolumeSize(0); // would give every zip the same name
        job.setZipFolder(otherZips.string());
        job.setSourcePath(dir.folder("elsewhere").string());
    };
    clickZarvo();

    EXPECT_TRUE(onDuringRun.empty()) << "on during the run: " << ::testing::PrintToString(onDuringRun);
    ASSERT_EQ(FileNamesIn(zips), (std::vector<std::string>{"demo01.zip", "demo02.zip"}));
    EXPECT_TRUE(FileNamesIn(otherZips).empty());
    const auto first = ReadZip(zips / "demo01.zip");
    ASSERT_TRUE(first);
    EXPECT_NE(first->find("demo.part1.rar"), nullptr);
    ASSERT_EQ(archiver.lines.size(), 1u);
    EXPECT_NE(archiver.lines[0].find("\"" + source + "\""), std::string::npos) << archiver.lines[0];

    EXPECT_EQ(enabledStates(), before) << "every control as before the run";
    // What code set in the window's job stays there, for the next run.
    EXPECT_EQ(window->job().archiveName(), "XYZ");
    EXPECT_EQ(part<QLineEdit>(window->zipPage, "archiveNameEdit")->text(), "XYZ");
}

// The pages that a volumes-only image switches off, and numbering that
// turns Test on: the run gives back exactly that.
TEST_F(RunKeepsJob, ControlsComeBackAsTheyWereInEveryMode)
{
    // Numbering at column 7 of line 2, an extra folder.
    window->job().setDizPath(dir.file("user/numbered.diz", "DEMO RELEASE\r\nDisk [        ]\r\n").string());
    part<QRadioButton>(window->dizPage, "numberingOption")->setChecked(true);
    window->job().setDizColumn("7");
    window->job().setDizLine("2");
    part<QRadioButton>(window->nfoPage, "directoryOption")->setChecked(true);
    window->job().setExtraPath(dir.folder("user/extra").string());
    ASSERT_TRUE(part<QPushButton>(window->dizPage, "testButton")->isEnabled());
    ASSERT_TRUE(part<QPushButton>(window->nfoPage, "extraBrowseButton")->isEnabled());
    window->dizPage->setEnabled(false); // as a volumes-only image leaves it
    const auto before = enabledStates();
    const bool dizPageOn = window->dizPage->isEnabled();

    archiver.whileRunning = [&] {
        EXPECT_FALSE(part<QPushButton>(window->dizPage, "testButton")->isEnabled());
        EXPECT_FALSE(part<QPushButton>(window->nfoPage, "extraBrowseButton")->isEnabled());
    };
    clickZarvo();

    ASSERT_EQ(archiver.lines.size(), 1u) << "the run reached the archiver: "
                                         << (dialogs.messages.empty() ? "" : dialogs.messages[0].text);
    EXPECT_EQ(enabledStates(), before);
    EXPECT_EQ(window->dizPage->isEnabled(), dizPageOn);
    window->dizPage->setEnabled(true);
    EXPECT_TRUE(part<QPushButton>(window->dizPage, "testButton")->isEnabled()) << "Test's own switch came back on";
}

// Opening a script stays refused and the zip comment and the checksum file
// are refused too; Save
// script writes the job the run works on, not the quoted source the panel
// shows meanwhile.
TEST_F(RunKeepsJob, TheFileMenuChangesNothingDuringARun)
{
    const std::string script = (dir.path() / "saved.rip").string();
    archiver.whileRunning = [&] {
        window->zipCommentAction->trigger();
        EXPECT_FALSE(window->zipCommentAction->isChecked());
        EXPECT_TRUE(dialogs.fileRequests.empty()) << "no comment file is asked for";
        window->checksumFileAction->trigger();
        EXPECT_FALSE(window->checksumFileAction->isChecked()) << "the run writes the checksum file it began with";
        window->job().setArchiveName("XYZ");
        dialogs.answerFile(script);
        window->saveScriptAction->trigger();
    };
    clickZarvo();

    EXPECT_FALSE(window->state().settings.zipCommentOn);
    EXPECT_FALSE(window->state().settings.checksumFileOn);
    ASSERT_EQ(dialogs.fileRequests.size(), 1u) << "only the save dialog";
    EXPECT_EQ(dialogs.fileRequests[0].title, "Save script");
    PackagingJob saved;
    JobState state;
    state.session.scriptPath = script;
    ReadScript(saved, state, {});
    EXPECT_EQ(saved.sourcePath(), source);
    EXPECT_EQ(saved.archiveName(), "demo");

    dialogs.answerFile(std::nullopt);
    window->zipCommentAction->trigger();
    EXPECT_EQ(dialogs.fileRequests.size(), 2u) << "after the run the comment can be chosen again";
}

// A save during a run into another folder: the panel keeps the quoted
// source meanwhile, and the run's end restores the text the script holds.
TEST_F(RunKeepsJob, ASaveIntoAnotherFolderDuringARunRestoresTheRewrittenSource)
{
    window->job().setResolveFrom(dir.path());
    window->job().setSourcePath("source/demo");
    const std::string script = (dir.path() / "source/saved.rip").string();
    std::string shownDuringRun;
    archiver.whileRunning = [&] {
        dialogs.answerFile(script);
        window->saveScriptAction->trigger();
        shownDuringRun = window->sourcePanelText();
    };
    clickZarvo();

    EXPECT_NE(shownDuringRun, "demo") << "the quoted source stays during the run";
    PackagingJob saved;
    JobState state;
    state.session.scriptPath = script;
    ASSERT_TRUE(ReadScript(saved, state, {}).ok);
    EXPECT_EQ(saved.sourcePath(), "demo");
    EXPECT_EQ(window->job().sourcePath(), "demo");
    EXPECT_EQ(window->sourcePanelText(), "demo");
    EXPECT_EQ(window->job().resolved(window->job().sourcePath()), source);
}

} // namespace
