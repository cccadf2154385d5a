// Writes a PNG of the main window for each page, of the keyboard's focus
// in the list bar and on the volume-size bar, of the folder dialog with
// and without a start folder, of the release preview with a block-art nfo
// and with a UTF-8 one, of the question before an edited job is closed, of
// the box of a script that cannot be read, and of the File menu with recent
// scripts, into the folder given as the first argument.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include <cstdio>
#include <exception>

#include "Fakes.h"
#include "ScriptedArchiver.h"
#include "TempDir.h"
#include "WindowParts.h"
#include "job/ScriptFile.h"
#include "platform/TextFile.h"
#include "run/ReplacedZips.h"
#include "run/RunValidation.h"
#include "shell/FinishReleaseDialog.h"
#include "shell/FolderDialog.h"
#include "shell/ListBar.h"
#include "shell/MainWindow.h"
#include "shell/Marquee.h"
#include "shell/QtDialogs.h"
#include "shell/ReleasePreviewDialog.h"
#include "shell/pages/ProgressPage.h"

using namespace zarvo;

namespace {

// The picture format follows from the file's extension. Written paths go to standard output and
// failures to standard error, so the output can serve as a list of the pictures.
bool save(const QPixmap& picture, const QString& file)
{
    if (!picture.save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

// A key pressed and let go where the focus is.
void pressKey(Qt::Key key)
{
    // Several rounds, because handling one event can post others; a pending change of focus has to
    // arrive before the focus is asked for.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    // Read once, so that the release goes to the same widget as the press even when the press
    // moves the focus, as Tab does. Without a focus widget the key is dropped and the caller goes
    // on to take its picture.
    QWidget* focus = QApplication::focusWidget();
    if (!focus) {
        std::fprintf(stderr, "no focus for the key\n");
        return;
    }
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier);
        QApplication::sendEvent(focus, &event);
    }
}

// The folder dialog on a made-up home folder and drive, opened at
// startFolder (empty: none).
QPixmap folderDialogPicture(QWidget* owner, const QString& root, const QString& startFolder)
{
    FolderDialogRequest request;
    request.prompt = startFolder.isEmpty() ? "Source directory" : "Directory to skip";
    request.startFolder = startFolder.toStdString();
    request.selectionChanged = [](const std::string& path, const std::string&) -> std::optional<std::string> {
        return path;
    };
    FolderDialog dialog(request, {root + "/home/user", root + "/media/usb"}, owner);
    // show() rather than exec(), which would wait for a user to close the dialog. The picture is
    // grabbed before the dialog is destroyed on return.
    dialog.show();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    return dialog.grab();
}

// A message box, taken while it is open.
QPixmap messagePicture(QWidget* owner, const Message& message)
{
    QPixmap picture;
    QTimer::singleShot(0, [&picture] {
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        if (QWidget* box = QApplication::activeModalWidget()) {
            picture = box->grab();
            box->close();
        }
    });
    QtDialogs(owner).message(message);
    return picture;
}

// The box the window shows for a script that ends early.
QPixmap scriptErrorPicture(QWidget* owner)
{
    TempDir dir;
    JobState state;
    state.session.scriptPath = (dir.path() / "job.rip").string();
    writeBytes(state.session.scriptPath, "Zarvo32 script - 01-02-2027  10:00:00\r\n");
    PackagingJob job;
    const ScriptReadResult read = ReadScript(job, state, dir.path());
    return read.outcome.message ? messagePicture(owner, *read.outcome.message) : QPixmap();
}

// The question before a run writes over twelve zips of its name.
QPixmap overwriteQuestionPicture(QWidget* owner)
{
    std::vector<std::string> zips;
    for (int k = 1; k <= 12; ++k)
        zips.push_back((k < 10 ? "demo0" : "demo") + std::to_string(k) + ".zip");
    return messagePicture(owner, Message{kErrorTitle, OverwriteQuestionText(kDuplicateZipName, zips), Icon::Exclamation,
                                         Buttons::OkCancel});
}

// A menu of the menu bar, open below it.
QPixmap menuPicture(MainWindow& window, QMenu* menu)
{
    menu->popup(window.mapToGlobal(QPoint(0, window.menuBar()->height())));
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    QPixmap picture = menu->grab();
    menu->hide();
    return picture;
}

// Block art as an nfo holds it in code page 437: "#" the full block, "^"
// and "_" its upper and lower halves, ".:%" the three shadings.
std::string cp437Art(const std::string& drawing)
{
    // One character gives one byte, so the width of a drawing stays as typed. Bytes outside the
    // table pass unchanged. Ordinary text must not come through here: the point in "1.44 MB" would
    // turn into a shading.
    std::string bytes;
    for (const char c : drawing) {
        switch (c) {
        case '#':
            bytes += '\xDB';
            break;
        case '^':
            bytes += '\xDF';
            break;
        case '_':
            bytes += '\xDC';
            break;
        case '.':
            bytes += '\xB0';
            break;
        case ':':
            bytes += '\xB1';
            break;
        case '%':
            bytes += '\xB2';
            break;
        default:
            bytes += c;
        }
    }
    return bytes;
}

std::string blockArtNfo()
{
    // 7 characters, 64 full blocks and 6 characters make 77 columns, the same width as the frame
    // below: a space, a corner, 74 line bytes and a corner.
    const std::string bar = cp437Art(" ..::%%" + std::string(64, '#') + "%%::..") + "\r\n";
    const char* const logo[] = {
        "^^^^^^^^## __^^^^^^__ ##^^^^^^__ ##      ## __^^^^^^__ ^^^^^^^^__ __^^^^^^__",
        "    __^^   ##______## ##______^^ ##      ## ##      ##   ______^^     ____^^",
        "__^^       ##      ## ##  ^^__   ^^__  __^^ ##      ##         ## __^^      ",
        "^^^^^^^^^^ ^^      ^^ ^^      ^^     ^^       ^^^^^^   ^^^^^^^^   ^^^^^^^^^^",
    };
    // Pads text to the 74 columns between the side lines; in code page 437 a byte is a column.
    // Text must not be longer than 74 bytes: the unsigned subtraction would wrap round to a huge
    // length and the string constructor would throw.
    const auto framed = [](const std::string& text) {
        return " \xBA" + text + std::string(74 - text.size(), ' ') + "\xBA\r\n";
    };
    std::string nfo = bar + "\r\n";
    for (const char* row : logo)
        nfo += " " + cp437Art(row) + "\r\n";
    nfo += "\r\n \xC9" + std::string(74, '\xCD') + "\xBB\r\n";
    nfo += framed("  Demo release                                       2 disks of 1.44 MB");
    nfo += framed("  Drawn in code page 437: \xB0\xB1\xB2\xDB \xDC\xDF \xDA\xC4\xBF \xC9\xCD\xBB");
    nfo += " \xC8" + std::string(74, '\xCD') + "\xBC\r\n" + bar;
    return nfo;
}

struct ReleaseTexts {
    std::string diz;
    std::string nfo;
};

// The diz numbered on its third line and the block-art nfo, in CP437.
ReleaseTexts cp437Release()
{
    return {cp437Art("__ ZARVO32 DEMO RELEASE __\r\n") + std::string(26, '\xC4') +
                "\r\nDisk xx/xx of the set\r\nStored with rar, 1.44 MB disks\r\n",
            blockArtNfo()};
}

// A diz and nfo written in UTF-8: their blocks and letters are sequences
// of two and three bytes, which DOS viewers draw as CP437 characters each.
ReleaseTexts utf8Release()
{
    const std::string bar = " \xE2\x96\x91\xE2\x96\x92\xE2\x96\x93\xE2\x96\x88 ";
    return {bar + "Demo release\r\n" + bar + "\r\nDisk xx/xx of the set\r\n",
            bar + "Demo release, written in UTF-8\r\n" + bar +
                "Caf\xC3\xA9 cr\xC3\xA8me, na\xC3\xAFve r\xC3\xA9sum\xC3\xA9\r\n" + bar +
                "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90 boxes and \xE2\x80\x9Cquotes\xE2\x80\x9D\r\n"};
}

// The preview of a job of two floppies, the second zip chosen: its
// numbered diz and the nfo with the tag line.
QPixmap previewPicture(const ProgramPlaces& programPlaces, ShellPorts ports, const ReleaseTexts& release)
{
    TempDir dir;
    ProgramPlaces places = programPlaces;
    places.homeDir = dir.folder("home");
    ScriptedArchiver archiver;
    FixedDriveInfo drives;
    drives.setFree("/", 1ull << 40);
    ports.processes = &archiver;
    ports.driveInfo = &drives;
    MainWindow window(places, ports);
    PackagingJob& job = window.job();
    dir.file("demo/data.bin", std::string(2000000, 'x'));
    job.setSourcePath(dir.folder("demo").string());
    job.setWorkDrive(places.homeDir.string());
    job.setDizPath(dir.file("release/file_id.diz", release.diz).string());
    job.setNfoPath(dir.file("release/demo.nfo", release.nfo).string());
    job.setZipFolder(dir.folder("zips").string());
    job.setArchiveName("demo");
    job.setVolumeSize(3);
    job.setCompression(0);
    job.setDizAutoNumber(true);
    job.setDizColumn("6");
    job.setDizLine("3");
    windowAction(window, "previewReleaseAction")->trigger();
    ReleasePreviewDialog* preview = previewDialog(window);
    preview->zipList->setCurrentRow(1);
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    return preview->grab();
}

// The box the window asks with before it closes a job saved as job.rip
// and edited since, drawn over the window under its title as the desktop
// shows it.
QPixmap saveQuestionPicture(MainWindow& window, ScriptedDialogs& dialogs)
{
    TempDir dir;
    dialogs.answerFile((dir.path() / "job.rip").string());
    windowAction(window, "saveScriptAction")->trigger();
    window.job().setArchiveName("demo2");
    QPixmap box;
    QtDialogs shown(&window);
    dialogs.whileShown = [&](const Message& m) {
        QTimer::singleShot(0, [&] {
            for (int i = 0; i < 20; ++i)
                QApplication::processEvents();
            if (auto* question = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                box = question->grab();
                question->reject();
            }
        });
        shown.message(m);
    };
    dialogs.answerMessage(Button::Cancel); // the window stays
    window.close();
    dialogs.whileShown = nullptr;

    const QPixmap shot = window.grab();
    constexpr int kTitleHeight = 24;
    QPixmap picture(shot.width(), shot.height() + kTitleHeight);
    picture.fill(QColor(0x1f, 0x3a, 0x68));
    QPainter p(&picture);
    p.setPen(Qt::white);
    p.drawText(QRect(8, 0, shot.width() - 16, kTitleHeight), Qt::AlignVCenter | Qt::AlignLeft, shownTitle(window));
    p.drawPixmap(0, kTitleHeight, shot);
    p.drawPixmap((shot.width() - box.width()) / 2, kTitleHeight + (shot.height() - box.height()) / 2, box);
    p.end();
    return picture;
}

// File > Finish a release... with the work folders of three stopped runs.
QPixmap finishDialogPicture(MainWindow* window)
{
    FinishReleaseDialog dialog(window);
    dialog.showReleases({{"/home/user/Zarvo001", "demo", "/home/user/zips", 8, 4000000},
                         {"/home/user/Zarvo003", "game31", "/home/user/zips", 1, 1457664},
                         {"/home/user/Zarvo012", "tools", "/media/usb/zips", 159, 231754176}},
                        "/home/user");
    dialog.show();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    return dialog.grab();
}

// The File menu open under the window's menu bar, with three recent
// scripts read from their file in a program folder of its own.
QPixmap recentScriptsPicture(ProgramPlaces places, ShellPorts ports)
{
    TempDir dir;
    places.programDir = dir.path();
    writeLines(places.recentScriptsFile(), {"/home/user/scripts/demo.rip", "/home/user/games/game-31/release.rip",
                                            "/home/user/scripts/old & new.rip"});
    MainWindow window(places, ports);
    window.show();
    fileMenu(window)->popup(window.mapToGlobal(window.menuBar()->geometry().bottomLeft()));
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    const QPixmap shot = window.grab();
    const QPixmap menu = fileMenu(window)->grab();
    fileMenu(window)->hide();
    QPixmap picture(std::max(shot.width(), menu.width() + 4), std::max(shot.height(), menu.height() + 30));
    picture.fill(Qt::darkGray);
    QPainter p(&picture);
    p.drawPixmap(0, 0, shot);
    p.drawPixmap(2, window.menuBar()->geometry().bottom() + 1, menu);
    p.end();
    return picture;
}

// The folder dialog on a release folder far down a full games folder, at
// the same place on every run, so that pictures of two builds can be
// compared; gives the number that could not be saved.
int takeFolderDialogPictures(QWidget* window, const QString& outDir)
{
    QDir tree(QDir(outDir).absoluteFilePath("folder-tree"));
    tree.removeRecursively();
    QDir home(tree.path());
    for (int i = 0; i < 40; ++i)
        home.mkpath(QString("home/user/games/game-%1").arg(i, 2, 10, QChar('0')));
    home.mkpath("home/user/games/game-31/release/disk1");
    home.mkpath("home/user/games/game-31/release/disk2");
    home.mkpath("home/user/music");
    home.mkpath("media/usb/backup");
    const QString start = tree.path() + "/home/user/games/game-31/release";
    int failures = 0;
    if (!save(folderDialogPicture(window, tree.path(), start), QDir(outDir).filePath("folder-dialog-start.png")))
        ++failures;
    if (!save(folderDialogPicture(window, tree.path(), QString()), QDir(outDir).filePath("folder-dialog-top.png")))
        ++failures;
    tree.removeRecursively();
    return failures;
}

// All pages side by side at twice the size, for a look by eye.
void saveContactSheet(const std::vector<QPixmap>& shots, const QString& outDir)
{
    const QSize one = shots.front().size();
    QPixmap sheet(one.width() * 4 * 2, one.height() * 2 * 2);
    sheet.fill(Qt::darkGray);
    QPainter p(&sheet);
    for (size_t i = 0; i < shots.size(); ++i) {
        const QRect cell(int(i % 4) * one.width() * 2, int(i / 4) * one.height() * 2, one.width() * 2,
                         one.height() * 2);
        p.drawPixmap(cell, shots[i]);
    }
    p.end();
    sheet.save(QDir(outDir).filePath("pages.png"));
}

// Takes every picture; gives the number that could not be saved.
int takePictures(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();

    ProgramPlaces places;
    places.programDir = ZARVO_PROGRAM_DIR;
    places.homeDir = QDir::homePath().toStdString();
    // What the scenes save (scripts, the recent list) stays out of the
    // build's program folder.
    TempDir data;
    places.dataDir = data.path();
    ScriptedDialogs dialogs;
    RecordingSound sound;
    RecordingLauncher launcher;
    FixedDriveInfo drives;
    drives.driveList = {"/home/user", "/", "/media/usb"};
    MainWindow window(places, ShellPorts{&dialogs, &sound, &launcher, &drives, nullptr, nullptr, nullptr});
    window.job().setWorkDrive("/home/user");
    window.job().setSourcePath("/home/user/games/a-long-folder-name/with/sub-folders/in/it");
    window.job().setSkipList("/home/user/games/a-long-folder-name/demos/*.*\r\n/home/user/games/x.txt\r\n");
    window.job().setDizPath("/home/user/release/file_id.diz");
    window.job().setNfoPath("/home/user/release/demo.nfo");
    window.job().setZipFolder("/home/user/zips");
    window.job().setArchiveName("demo");
    aboutPage(window)->setBannerText("Zarvo32 v3.15   <IMG 1>");
    // The longest texts the pages' labels get.
    part<QLabel>(sourcePage(window), "sourceSizeLabel")->setText("1,234,567,890 bytes in 12,345 files");
    part<QLabel>(sourcePage(window), "freeSpaceLabel")->setText("Free space on - \n 52345 Meg.");
    part<QLabel>(zipPage(window), "freeSpaceLabel")->setText("Free space  52345 M");
    part<QLabel>(zipPage(window), "estimateLabel")->setText("433.33 files");
    window.show();

    const std::pair<Page, const char*> pages[] = {
        {Page::Source, "source"}, {Page::Skip, "skip"},         {Page::Diz, "diz"},     {Page::Nfo, "nfo"},
        {Page::Zip, "zip"},       {Page::Progress, "progress"}, {Page::About, "about"},
    };
    window.setFileLabel("/home/user/games/a-long-folder-name/demo.r00");
    window.setZipNameLabel("demo01.zip");
    window.setZipCountLabel(" 1 of 12");
    window.setProgressValue(40);
    progressPage(window)->showPace("40%, 1:41 elapsed, 2:31 left");
    int failures = 0;
    std::vector<QPixmap> shots;
    for (auto [page, name] : pages) {
        window.showPage(page);
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        shots.push_back(window.grab());
        if (!save(shots.back(), QDir(outDir).filePath(QString("page-%1.png").arg(name))))
            ++failures;
    }

    // The endings: the headline, the bar at its end, the folder with its
    // button, Abort off; after a failure the reason and where the volumes are.
    struct EndScene {
        const char* file;
        const char* fileLabel;
        const char* count;
        int bar;
        const char* hint;
        RunEnd end;
        const char* pace;
    };
    const std::string work = "/home/user/games/a-long-folder-name/with/sub-folders/in/it/Zarvo001";
    const EndScene endScenes[] = {
        {"page-progress-complete.png",
         "Ripping complete",
         " 12 of 12",
         100,
         "",
         {true, "/home/user/zips", ""},
         "100%, 4:12 elapsed"},
        {"page-progress-failed.png",
         "Failed",
         "",
         0,
         "cannot add demo.part3.rar to demo03.zip: No space left on device\n"
         "2 volumes remain in /home/user/games/a-long-folder-name/with/sub-folders/in/it/Zarvo001",
         {false, work, ""},
         "61%, 2:35 elapsed"},
        {"page-progress-failed-finish.png",
         "Failed",
         "",
         0,
         "cannot add demo.part5.rar to demo05.zip: No space left on device\n"
         "8 volumes remain in /home/user/Zarvo001",
         {false, "/home/user/Zarvo001", "", true, 8},
         "31%, 1:12 elapsed"},
        {"page-progress-aborted.png",
         "Aborted",
         "",
         0,
         "9 volumes remain in /home/user/Zarvo001",
         {false, "/home/user/Zarvo001", ""},
         "23%, 0:58 elapsed"},
    };
    window.showPage(Page::Progress);
    for (const EndScene& scene : endScenes) {
        window.setFileLabel(scene.fileLabel);
        window.setZipNameLabel("");
        window.setZipCountLabel(scene.count);
        window.setProgressValue(scene.bar);
        window.setHintLine(scene.hint);
        window.showRunEnd(scene.end);
        progressPage(window)->showPace(scene.pace);
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        if (!save(window.grab(), QDir(outDir).filePath(scene.file)))
            ++failures;
    }

    failures += takeFolderDialogPictures(&window, outDir);
    // The keyboard's focus in the list bar, three times the size, and on
    // the volume-size bar.
    window.showPage(Page::Source);
    window.activateWindow();
    listBar(window)->tabStop()->setFocus(Qt::TabFocusReason);
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Down);
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    const QPixmap bar = window.grab(listBar(window)->geometry().translated(window.centralWidget()->pos()));
    if (!save(bar.scaled(bar.size() * 3), QDir(outDir).filePath("listbar-focus.png")))
        ++failures;
    window.showPage(Page::Zip);
    part<QPushButton>(zipPage(window), "browseButton")->setFocus(Qt::TabFocusReason);
    pressKey(Qt::Key_Tab);
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    QWidget* sizeBar = part<RisingScrollBar>(zipPage(window), "sizeBar");
    const QRect around(sizeBar->mapTo(&window, QPoint(-8, -8)), sizeBar->size() + QSize(90, 16));
    const QPixmap size = window.grab(around);
    if (!save(size.scaled(size.size() * 3), QDir(outDir).filePath("zip-size-focus.png")))
        ++failures;

    window.showPage(Page::Zip);
    if (!save(saveQuestionPicture(window, dialogs), QDir(outDir).filePath("save-question.png")))
        ++failures;

    const ShellPorts previewPorts{&dialogs, &sound, &launcher, &drives, nullptr, nullptr, nullptr};
    if (!save(previewPicture(places, previewPorts, cp437Release()), QDir(outDir).filePath("page-preview.png")))
        ++failures;
    if (!save(previewPicture(places, previewPorts, utf8Release()), QDir(outDir).filePath("page-preview-utf8.png")))
        ++failures;

    if (!save(scriptErrorPicture(&window), QDir(outDir).filePath("box-script-error.png")))
        ++failures;
    if (!save(overwriteQuestionPicture(&window), QDir(outDir).filePath("box-overwrite-question.png")))
        ++failures;
    if (!save(finishDialogPicture(&window), QDir(outDir).filePath("dialog-finish-release.png")))
        ++failures;
    if (!save(menuPicture(window, fileMenu(window)), QDir(outDir).filePath("menu-file-keys.png")))
        ++failures;
    if (!save(menuPicture(window, helpMenu(window)), QDir(outDir).filePath("menu-help-keys.png")))
        ++failures;

    if (!save(recentScriptsPicture(places, ShellPorts{&dialogs, &sound, &launcher, &drives, nullptr, nullptr, nullptr}),
              QDir(outDir).filePath("menu-file-recent.png")))
        ++failures;

    saveContactSheet(shots, outDir);
    return failures;
}

} // namespace

// The exit status is the number of pictures that failed, so 0 means success. A standard exception
// is reported and ends with 1 instead of aborting the program.
int main(int argc, char** argv)
{
    try {
        return takePictures(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "shell_screenshots: %s\n", e.what());
        return 1;
    }
}
