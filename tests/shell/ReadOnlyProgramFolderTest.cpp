// The window of a packaged, read-only program folder: everything it writes
// goes to the user's data folder, and the program folder stays as it was.

#include <QAbstractButton>
#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "Fakes.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "WindowParts.h"
#include "extras/DizPage.h"
#include "extras/SettingsFile.h"
#include "platform/SingleInstance.h"
#include "platform/TextFile.h"
#include "shell/BevelPanel.h"
#include "shell/MainWindow.h"
#include "shell/SplashWindow.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

// Every entry below a folder with its bytes and permissions.
std::map<std::string, std::string> snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        // symlink_status doesn't follow links, so a link is recorded with its own mode. The mode
        // leads the text, so a changed permission bit shows as a difference even where the bytes
        // are the same.
        const auto mode = static_cast<unsigned>(e.symlink_status().permissions());
        std::string what = std::to_string(mode) + " ";
        if (e.is_regular_file())
            what += readBytes(e.path()).value_or("<unreadable>");
        entries[fs::relative(e.path(), folder).string()] = what;
    }
    return entries;
}

// SetUp lays out a read-only program folder and starts a window on it through the splash. The
// tests then act on that window and end by comparing a new snapshot of the program folder with the
// one in before.
class ReadOnlyProgramFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The environment is set before ProgramPlaces is asked, so the home, data and temporary
        // folders lie below the test's own folder. With XDG_RUNTIME_DIR unset, the first test
        // expects the one-copy socket in the data folder.
        env.set("HOME", dir.folder("home").string());
        env.set("XDG_DATA_HOME", (dir.path() / "share").string());
        env.unset("XDG_RUNTIME_DIR");
        env.set("TMPDIR", dir.folder("tmp").string());

        // What the package lays: the program, what it reads, and its marker.
        const fs::path program = dir.folder("opt/zarvo32");
        for (const char* name : {"zarvo32", "thunder.wav", "zarvo32.html", ProgramPlaces::kPackagedMarker})
            dir.file(std::string("opt/zarvo32/") + name, name);
        // Just the write bits go; the read and execute bits stay as they were. A folder without
        // write bits refuses new, renamed and deleted entries to an ordinary user, but root isn't
        // held by them, so the tests compare snapshots instead of counting on a failed write.
        for (const auto& e : fs::directory_iterator(program))
            fs::permissions(e.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        fs::permissions(program, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        // Taken after the bits are removed, so the read-only modes belong to the baseline, and
        // before there is a window that could write.
        before = snapshot(program);

        places = ProgramPlaces::forExecutable(program / "zarvo32");
        data = dir.path() / "share" / "zarvo32";
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // data folder other than the one it looks in.
        ASSERT_EQ(places.writableDir(), data);
        drives.setFree(places.homeDir.string(), 523000000);
        instance = std::make_unique<SingleInstance>(places.writableDir());

        splash = std::make_unique<SplashWindow>(places, &sound);
        // The window is made inside the splash's callback. Settings, instance and splash closer
        // are in place before startUp, the last step. A window that has already ended is answered
        // with null; otherwise the splash gets a plain pointer and the fixture keeps ownership.
        splash->start([this](const JobState& settings) -> QWidget* {
            window = std::make_unique<MainWindow>(
                places, ShellPorts{&dialogs, &sound, &launcher, &drives, nullptr, nullptr, nullptr});
            HandOverSettings(settings, window->state());
            window->setSingleInstance(instance.get());
            window->setCloseSplash([this] { splash->hide(); });
            window->startUp("");
            return window->hasEnded() ? nullptr : window.get();
        });
        ASSERT_TRUE(window);
    }

    void click(Page page, QAbstractButton* b)
    {
        window->showPage(page);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }

    bool inData(const char* name) const { return fs::exists(data / name); }

    // Members are destroyed from the last to the first. The window is given plain pointers to the
    // fakes and to instance, and its closer reaches splash, so window has to stay declared below
    // them.
    TempDir dir;
    ScopedEnvironment env;
    std::map<std::string, std::string> before;
    ProgramPlaces places;
    fs::path data;
    ScriptedDialogs dialogs;
    RecordingSound sound;
    RecordingLauncher launcher;
    FixedDriveInfo drives;
    std::unique_ptr<SingleInstance> instance;
    std::unique_ptr<SplashWindow> splash;
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(ReadOnlyProgramFolder, StartUpReadsTheProgramFolderAndWritesTheDataFolder)
{
    EXPECT_EQ(readBytes(data / "Zarvo32.ini"), std::string("Vers=v3.15\r\n\r\n\r\n"));
    ASSERT_FALSE(sound.played.empty()) << "a first start thunders";
    EXPECT_EQ(sound.played[0].path, (places.programDir / "thunder.wav").string());
    // The one-copy rule guards the data folder.
    EXPECT_TRUE(instance->listening());
    EXPECT_EQ(SingleInstance::socketPathFor(places.writableDir()).parent_path(), data);
    // The temporary second copy finds the one SetUp made, which has to be alive and listening at
    // this point.
    EXPECT_TRUE(SingleInstance(places.writableDir()).anotherWasRunning()) << "a second copy of the folder hands over";

    dialogs.answerFile(std::nullopt);
    windowAction(*window, "openScriptAction")->trigger();
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].initDir, places.homeDir.string()) << "scripts are the user's, not hidden";
    EXPECT_EQ(snapshot(places.programDir), before);
}

TEST_F(ReadOnlyProgramFolder, CreateAndTheZipCommentKeepTheirFilesInTheDataFolder)
{
    click(Page::Diz, part<QPushButton>(dizPage(*window), "createButton"));
    const fs::path diz = data / "temp" / "file_id.diz";
    EXPECT_TRUE(fs::is_regular_file(diz));
    EXPECT_EQ(part<BevelPanel>(dizPage(*window), "dizPanel")->text().toStdString(), diz.string());
    EXPECT_EQ(launcher.editor, std::vector<std::string>{diz.string()});

    dialogs.answerFile(dir.file("user/header.txt", "Our release").string());
    windowAction(*window, "zipCommentAction")->trigger();
    // The user's file is copied under its own name, and the ini keeps the path of the copy, not of
    // the original: Vers=, two empty lines, then the path as the fourth line.
    const fs::path copy = data / "temp" / "header.txt";
    EXPECT_TRUE(windowAction(*window, "zipCommentAction")->isChecked());
    EXPECT_EQ(readBytes(copy), std::string("Our release"));
    // A first start holds no stored version yet.
    EXPECT_EQ(readBytes(data / "Zarvo32.ini"), "Vers=\r\n\r\n\r\n" + copy.string() + "\r\n");

    // The working copy of the diz is the data folder's, and is refused as a diz.
    dialogs.answerFile(dir.file("user/release.diz", "hello\r\n").string());
    click(Page::Diz, part<QPushButton>(dizPage(*window), "browseButton"));
    EXPECT_EQ(readBytes(data / "work/file_id.diz"), std::string("hello\r\n"));
    // The copy made by the first Browse is now offered as a source itself. The first Browse and
    // the zip comment give no message, so the refusal is the second one.
    dialogs.answerFile((data / "work/file_id.diz").string());
    click(Page::Diz, part<QPushButton>(dizPage(*window), "browseButton"));
    ASSERT_EQ(dialogs.messages.size(), 2u) << "Create's reminder, then the refusal";
    EXPECT_EQ(dialogs.messages[1], errorMessage(kDizFromProgramFolder, Icon::Stop));

    EXPECT_EQ(snapshot(places.programDir), before);
}

TEST_F(ReadOnlyProgramFolder, ClosingTheWindowCleansTheDataFolder)
{
    click(Page::Diz, part<QPushButton>(dizPage(*window), "createButton"));
    for (const char* name : {"skip.txt", "size.txt", "work/file_id.diz", "~zarvo.diz", "work/rel.nfo", "archiver.txt",
                             "archiver-errors.txt", "keep.txt"})
        dir.file("share/zarvo32/" + std::string(name), "x");
    window->state().run.nfoFileName = "rel.nfo";

    window->close();
    EXPECT_TRUE(window->hasEnded());
    for (const char* name : {"skip.txt", "size.txt", "work", "~zarvo.diz", "archiver.txt", "archiver-errors.txt"})
        EXPECT_FALSE(inData(name)) << name;
    // keep.txt gets no special treatment from the test, so its survival shows that the cleaning
    // picks its files and doesn't simply empty the folder. Create's diz in temp stays as well.
    for (const char* name : {"keep.txt", "Zarvo32.ini", "temp/file_id.diz"})
        EXPECT_TRUE(inData(name)) << name;
    EXPECT_EQ(snapshot(places.programDir), before);
}
