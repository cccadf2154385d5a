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
            {"source Browse", part<QPushButton>(sourcePage(*window), "browseButton")},
            {"ISO", part<QCheckBox>(sourcePage(*window), "isoCheck")},
            {"work drive", part<QComboBox>(sourcePage(*window), "driveCombo")},
            {"skip Browse", part<QPushButton>(skipPage(*window), "browseButton")},
            {"skip Clear", part<QPushButton>(skipPage(*window), "clearButton")},
            {"diz Browse", part<QPushButton>(dizPage(*window), "browseButton")},
            {"diz Create", part<QPushButton>(dizPage(*window), "createButton")},
            {"numbering None", part<QRadioButton>(dizPage(*window), "noNumberingOption")},
            {"numbering on", part<QRadioButton>(dizPage(*window), "numberingOption")},
            {"column", part<QLineEdit>(dizPage(*window), "columnEdit")},
            {"line", part<QLineEdit>(dizPage(*window), "lineEdit")},
            {"diz Test", part<QPushButton>(dizPage(*window), "testButton")},
            {"nfo Browse", part<QPushButton>(nfoPage(*window), "browseButton")},
            {"nfo Create", part<QPushButton>(nfoPage(*window), "createButton")},
            {"extra File", part<QRadioButton>(nfoPage(*window), "fileOption")},
            {"extra Directory", part<QRadioButton>(nfoPage(*window), "directoryOption")},
            {"extra Browse", part<QPushButton>(nfoPage(*window), "extraBrowseButton")},
            {"first zip only", part<QCheckBox>(nfoPage(*window), "firstZipOnlyCheck")},
            {"zip Browse", part<QPushButton>(zipPage(*window), "browseButton")},
            {"volume size", part<RisingScrollBar>(zipPage(*window), "sizeBar")},
            {"archive name", part<QLineEdit>(zipPage(*window), "archiveNameEdit")},
            {"Rar", part<QRadioButton>(zipPage(*window), "rarOption")},
            {"Ace", part<QRadioButton>(zipPage(*window), "aceOption")},
            {"compression", part<QComboBox>(zipPage(*window), "compressionCombo")},
            {"zip extra", part<QCheckBox>(zipPage(*window), "maxZipCompressionCheck")},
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

    void clickZarvo() { QTest::mouseClick(listBar(*window)->itemButton("Zarvo!"), Qt::LeftButton); }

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
        windowAction(*window, "showZipAction")->trigger();
        EXPECT_EQ(window->currentPage(), Page::Zip);
        QTest::keyClicks(part<QLineEdit>(zipPage(*window), "archiveNameEdit"), "XYZ");
        QTest::keyClick(part<RisingScrollBar>(zipPage(*window), "sizeBar"), Qt::Key_Up);
        dialogs.answerFolder(otherZips.string());
        QTest::mouseClick(part<QPushButton>(zipPage(*window), "browseButton"), Qt::LeftButton);
        EXPECT_TRUE(dialogs.folderRequests.empty()) << "no folder dialog during the run";
        EXPECT_EQ(part<QLineEdit>(zipPage(*window), "archiveNameEdit")->text(), "demo");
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
    EXPECT_EQ(part<QLineEdit>(zipPage(*window), "archiveNameEdit")->text(), "XYZ");
}

// The pages that a volumes-only image switches off, and numbering that
// turns Test on: the run gives back exactly that.
TEST_F(RunKeepsJob, ControlsComeBackAsTheyWereInEveryMode)
{
    // Numbering at column 7 of line 2, an extra folder.
    window->job().setDizPath(dir.file("user/numbered.diz", "DEMO RELEASE\r\nDisk [        ]\r\n").string());
    part<QRadioButton>(dizPage(*window), "numberingOption")->setChecked(true);
    window->job().setDizColumn("7");
    window->job().setDizLine("2");
    part<QRadioButton>(nfoPage(*window), "directoryOption")->setChecked(true);
    window->job().setExtraPath(dir.folder("user/extra").string());
    ASSERT_TRUE(part<QPushButton>(dizPage(*window), "testButton")->isEnabled());
    ASSERT_TRUE(part<QPushButton>(nfoPage(*window), "extraBrowseButton")->isEnabled());
    dizPage(*window)->setEnabled(false); // as a volumes-only image leaves it
    const auto before = enabledStates();
    const bool dizPageOn = dizPage(*window)->isEnabled();

    archiver.whileRunning = [&] {
        EXPECT_FALSE(part<QPushButton>(dizPage(*window), "testButton")->isEnabled());
        EXPECT_FALSE(part<QPushButton>(nfoPage(*window), "extraBrowseButton")->isEnabled());
    };
    clickZarvo();

    ASSERT_EQ(archiver.lines.size(), 1u) << "the run reached the archiver: "
                                         << (dialogs.messages.empty() ? "" : dialogs.messages[0].text);
    EXPECT_EQ(enabledStates(), before);
    EXPECT_EQ(dizPage(*window)->isEnabled(), dizPageOn);
    dizPage(*window)->setEnabled(true);
    EXPECT_TRUE(part<QPushButton>(dizPage(*window), "testButton")->isEnabled()) << "Test's own switch came back on";
}

// Opening a script stays refused and the zip comment and the checksum file
// are refused too; Save
// script writes the job the run works on, not the quoted source the panel
// shows meanwhile.
TEST_F(RunKeepsJob, TheFileMenuChangesNothingDuringARun)
{
    const std::string script = (dir.path() / "saved.rip").string();
    archiver.whileRunning = [&] {
        windowAction(*window, "zipCommentAction")->trigger();
        EXPECT_FALSE(windowAction(*window, "zipCommentAction")->isChecked());
        EXPECT_TRUE(dialogs.fileRequests.empty()) << "no comment file is asked for";
        windowAction(*window, "checksumFileAction")->trigger();
        EXPECT_FALSE(windowAction(*window, "checksumFileAction")->isChecked())
            << "the run writes the checksum file it began with";
        window->job().setArchiveName("XYZ");
        dialogs.answerFile(script);
        windowAction(*window, "saveScriptAction")->trigger();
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
    windowAction(*window, "zipCommentAction")->trigger();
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
        windowAction(*window, "saveScriptAction")->trigger();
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
