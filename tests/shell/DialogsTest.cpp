#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include "Fakes.h"
#include "TempDir.h"
#include "shell/FolderDialog.h"
#include "shell/FolderTreeModel.h"
#include "shell/QtDialogs.h"

// Readable failures for Qt's texts.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace zarvo;

TEST(QtDialogs, FilterPairsBecomeQtNameFilters)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Script (*.rip)|*.rip|", "Script (*.rip)"},         {"ISO files (*.iso)|*.iso", "ISO files (*.iso)"},
        {"Skip file (*.*)|*.*|", "Skip file (*.*)"},         {"Text|*.txt", "Text (*.txt)"},
        {"Pictures|*.png;*.jpg|", "Pictures (*.png *.jpg)"}, {"", ""},
    };
    for (const auto& [filter, expected] : cases)
        EXPECT_EQ(qtNameFilter(filter), expected) << filter;
}

TEST(QtDialogs, StartFolderOfAFilePathIsItsFolderAndOfNothingTheHomeFolder)
{
    TempDir dir;
    const auto folder = dir.folder("release");
    const auto diz = dir.file("release/file_id.diz", "x");
    EXPECT_EQ(startFolderOf(folder.string()), folder.string());
    EXPECT_EQ(startFolderOf(diz.string()), folder.string());
    EXPECT_EQ(startFolderOf((folder / "not-yet.nfo").string()), folder.string());
    EXPECT_EQ(startFolderOf(""), QDir::homePath().toStdString());
}

namespace {

QString qpath(const std::filesystem::path& p)
{
    return QString::fromStdString(p.string());
}

// The paths of the tree's top rows, in order.
QStringList topRows(const FolderTreeModel& model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows.push_back(model.filePath(model.index(row, 0)));
    return rows;
}

bool inView(const QTreeView& tree, const QModelIndex& index)
{
    const QRect item = tree.visualRect(index);
    return item.isValid() && tree.viewport()->rect().contains(item);
}

} // namespace

TEST(FolderTreeModel, OffersThePlacesAtTheTopThenTheWholeTree)
{
    TempDir dir;
    const auto home = dir.folder("home");
    const auto usb = dir.folder("media/usb");
    const QStringList places{qpath(home), qpath(usb), qpath(home), qpath(dir.path() / "gone"),
                             qpath(dir.file("a-file"))};
    FolderTreeModel model(places, nullptr);
    EXPECT_EQ(topRows(model), (QStringList{qpath(home), qpath(usb), "/"}));
    EXPECT_EQ(model.displayName(model.index(1, 0)), qpath(usb)) << "a place is shown by its path";

    FolderTreeModel rootAmongThem({qpath(home), "/"}, nullptr);
    EXPECT_EQ(topRows(rootAmongThem), (QStringList{qpath(home), "/"}));
}

TEST(FolderTreeModel, ListsTheFoldersOfAnOpenedFolderByName)
{
    TempDir dir;
    for (const char* name : {"beta", "Alpha", "gamma", "beta/inner"})
        dir.folder(name);
    dir.file("a-file.txt", "x");
    FolderTreeModel model({qpath(dir.path())}, nullptr);

    const QModelIndex place = model.index(0, 0);
    EXPECT_TRUE(model.hasChildren(place));
    EXPECT_EQ(model.rowCount(place), 0) << "listed only when opened";
    ASSERT_TRUE(model.canFetchMore(place));
    model.fetchMore(place);
    ASSERT_EQ(model.rowCount(place), 3);
    QStringList names;
    for (int row = 0; row < 3; ++row)
        names.push_back(model.displayName(model.index(row, 0, place)));
    EXPECT_EQ(names, (QStringList{"Alpha", "beta", "gamma"}));
    EXPECT_EQ(model.filePath(model.index(1, 0, place)), qpath(dir.path() / "beta"));

    const QModelIndex gamma = model.index(2, 0, place);
    model.fetchMore(gamma);
    EXPECT_FALSE(model.hasChildren(gamma)) << "an empty folder has nothing to open";
}

TEST(FolderTreeModel, FindsAFolderBelowThePlaceThatHoldsItMostClosely)
{
    TempDir dir;
    const auto home = dir.folder("home");
    const auto deep = dir.folder("home/games/.hidden/release");
    dir.file("home/games/notes.txt", "x");
    FolderTreeModel model({qpath(dir.path()), qpath(home)}, nullptr);

    const QModelIndex found = model.indexOf(qpath(deep) + "/");
    ASSERT_TRUE(found.isValid());
    EXPECT_EQ(model.filePath(found), qpath(deep));
    QModelIndex top = found;
    while (top.parent().isValid())
        top = top.parent();
    EXPECT_EQ(model.filePath(top), qpath(home));
    EXPECT_EQ(model.displayName(found.parent()), ".hidden") << "a hidden folder on the way is added";

    EXPECT_EQ(model.filePath(model.indexOf(qpath(home))), qpath(home));
    EXPECT_EQ(model.filePath(model.indexOf("/")), "/");
    EXPECT_FALSE(model.indexOf(qpath(home / "games/notes.txt")).isValid());
    EXPECT_FALSE(model.indexOf(qpath(home / "missing")).isValid());
    EXPECT_FALSE(model.indexOf("").isValid());
}

TEST(FolderDialog, EveryHighlightReachesTheHandlerAndSetsTheStatusLine)
{
    TempDir dir;
    const auto a = dir.folder("a");
    const auto b = dir.folder("b");
    std::vector<std::string> seen;
    FolderDialogRequest request;
    request.prompt = "Directory to skip";
    request.startFolder = dir.path().string();
    request.selectionChanged = [&](const std::string& path, const std::string& name) -> std::optional<std::string> {
        seen.push_back(path + "|" + name);
        if (name == "b")
            return std::nullopt; // leaves the line as it is
        return "status of " + name;
    };
    FolderDialog dialog(request, {}, nullptr);
    EXPECT_EQ(dialog.promptLabel()->text(), "Directory to skip");
    EXPECT_EQ(dialog.chosenFolder().toStdString(), dir.path().string());

    FolderTreeModel* model = dialog.folders();
    seen.clear();
    dialog.folderTree()->setCurrentIndex(model->indexOf(qpath(a)));
    EXPECT_EQ(dialog.statusLine(), "status of a");
    dialog.folderTree()->setCurrentIndex(model->indexOf(qpath(b)));
    EXPECT_EQ(dialog.statusLine(), "status of a");
    EXPECT_EQ(seen, (std::vector<std::string>{a.string() + "|a", b.string() + "|b"}));
    EXPECT_EQ(dialog.chosenFolder().toStdString(), b.string());
}

TEST(FolderDialog, StartFolderIsOpenHighlightedAndInView)
{
    TempDir dir;
    // Enough folders beside it that it lies far below the top of the tree.
    for (int i = 0; i < 80; ++i)
        dir.folder("home/games/f" + std::to_string(100 + i));
    const auto start = dir.folder("home/games/f170");
    dir.folder("home/games/f170/inside");
    FolderDialogRequest request;
    request.prompt = "Directory to skip";
    request.startFolder = start.string();
    FolderDialog dialog(request, {qpath(dir.path() / "home")}, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    const QModelIndex current = dialog.folderTree()->currentIndex();
    ASSERT_TRUE(current.isValid());
    EXPECT_EQ(dialog.folders()->filePath(current), qpath(start));
    EXPECT_TRUE(dialog.folderTree()->selectionModel()->isSelected(current));
    EXPECT_TRUE(dialog.folderTree()->isExpanded(current));
    EXPECT_TRUE(inView(*dialog.folderTree(), current));
    EXPECT_GT(dialog.folderTree()->verticalScrollBar()->value(), 0) << "the tree was scrolled to it";
    EXPECT_EQ(dialog.chosenFolder(), qpath(start));
}

TEST(FolderDialog, WithoutStartFolderNothingIsHighlightedAndThePlacesAreInView)
{
    TempDir dir;
    const auto home = dir.folder("home");
    const auto usb = dir.folder("media/usb");
    int highlights = 0;
    FolderDialogRequest request;
    request.prompt = "Source directory";
    request.selectionChanged = [&](const std::string&, const std::string&) -> std::optional<std::string> {
        ++highlights;
        return "seen";
    };
    FolderDialog dialog(request, {qpath(home), qpath(usb)}, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
    dialog.folderTree()->setFocus(Qt::TabFocusReason);

    EXPECT_TRUE(dialog.folderTree()->hasFocus());
    EXPECT_FALSE(dialog.folderTree()->currentIndex().isValid());
    EXPECT_FALSE(dialog.folderTree()->selectionModel()->hasSelection());
    EXPECT_EQ(dialog.chosenFolder(), QString());
    EXPECT_EQ(highlights, 0);
    EXPECT_EQ(dialog.statusLine(), QString());
    EXPECT_EQ(topRows(*dialog.folders()), (QStringList{qpath(home), qpath(usb), "/"}));
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(inView(*dialog.folderTree(), dialog.folders()->index(row, 0))) << row;

    // The keyboard starts at the top: the home folder.
    QTest::keyClick(dialog.folderTree(), Qt::Key_Down);
    EXPECT_EQ(dialog.chosenFolder(), qpath(home));
    EXPECT_EQ(highlights, 1);
}

namespace {

// Presses Cancel in the next modal dialog, noting its title.
void cancelNextDialog(QString* title)
{
    QTimer::singleShot(0, [title] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            *title = d->windowTitle();
            d->reject();
        }
    });
}

} // namespace

TEST(QtDialogs, CancelGivesNothing)
{
    QtDialogs dialogs;
    QString title;
    FolderDialogRequest folder;
    folder.prompt = "Source directory";
    cancelNextDialog(&title);
    EXPECT_EQ(dialogs.browseFolder(folder), std::nullopt);
    EXPECT_EQ(title, "Browse for Folder");

    FileDialogRequest file;
    file.fileName = "*.rip";
    file.filter = "Script (*.rip)|*.rip|";
    file.title = "Open script";
    title.clear();
    cancelNextDialog(&title);
    EXPECT_EQ(dialogs.showOpen(file), std::nullopt);
    EXPECT_EQ(title, "Open script");
    file.title = "Save script";
    title.clear();
    cancelNextDialog(&title);
    EXPECT_EQ(dialogs.showSave(file), std::nullopt);
    EXPECT_EQ(title, "Save script");
}

namespace {

// Presses OK in the next folder dialog, noting the top rows of its tree.
void acceptNextFolderDialog(QStringList* rows)
{
    QTimer::singleShot(0, [rows] {
        auto* d = qobject_cast<FolderDialog*>(QApplication::activeModalWidget());
        if (!d)
            return;
        *rows = topRows(*d->folders());
        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
}

} // namespace

TEST(QtDialogs, FolderDialogOffersTheDrivesAndOkWithoutHighlightGivesNothing)
{
    TempDir dir;
    FixedDriveInfo drives;
    drives.driveList = {dir.folder("home").string(), dir.folder("media/usb").string()};
    QtDialogs dialogs;
    dialogs.setDrives(&drives);
    QStringList rows;
    FolderDialogRequest request;
    request.prompt = "Source directory";
    acceptNextFolderDialog(&rows);
    EXPECT_EQ(dialogs.browseFolder(request), std::nullopt);
    EXPECT_EQ(rows, (QStringList{qpath(dir.path() / "home"), qpath(dir.path() / "media/usb"), "/"}));

    request.prompt = "Directory to skip";
    request.startFolder = dir.folder("home/src").string();
    acceptNextFolderDialog(&rows);
    EXPECT_EQ(dialogs.browseFolder(request), request.startFolder);
}

// The typed path completes folders only; Enter on a missing folder says so
// and keeps the dialog open, Enter on a folder chooses it.
TEST(FolderDialog, ATypedPathCompletesFoldersAndEnterChoosesIt)
{
    TempDir dir;
    const auto doom = dir.folder("home/games/doom");
    dir.file("home/games/dos.txt", "x");
    FolderDialogRequest request;
    request.prompt = "Source directory";
    FolderDialog dialog(request, {qpath(dir.path() / "home")}, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    QCompleter* completer = dialog.pathEdit()->completer();
    ASSERT_NE(completer, nullptr);
    completer->setCompletionPrefix(qpath(dir.path() / "home/games/do"));
    // The file system model lists a folder in the background.
    QTRY_COMPARE(completer->completionCount(), 1);
    EXPECT_EQ(completer->currentCompletion(), qpath(doom)) << "the file beside it is not offered";

    dialog.pathEdit()->setText(qpath(dir.path() / "home/games/gone"));
    QTest::keyClick(dialog.pathEdit(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.statusLine(), "There is no folder " + qpath(dir.path() / "home/games/gone"));

    dialog.pathEdit()->setText(qpath(doom));
    QTest::keyClick(dialog.pathEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosenFolder(), qpath(doom));
}

namespace {

// Confirms the next name dialog with the name it offers.
void confirmNextName(QString* offered)
{
    QTimer::singleShot(0, [offered] {
        if (auto* ask = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            *offered = ask->textValue();
            ask->accept();
        }
    });
}

} // namespace

// New folder makes "New folder" inside the highlighted folder and
// highlights it; the same name again, or no folder highlighted, says why.
TEST(FolderDialog, NewFolderIsMadeInsideTheHighlightedOne)
{
    TempDir dir;
    const auto games = dir.folder("home/games");
    FolderDialogRequest request;
    request.prompt = "Directory for zip's";
    request.startFolder = games.string();
    FolderDialog dialog(request, {qpath(dir.path() / "home")}, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    QString offered;
    confirmNextName(&offered);
    dialog.newFolderButton()->click();
    EXPECT_EQ(offered, "New folder");
    EXPECT_TRUE(std::filesystem::is_directory(games / "New folder"));
    EXPECT_EQ(dialog.chosenFolder(), qpath(games / "New folder"));

    dialog.pathEdit()->setText(qpath(games));
    ASSERT_TRUE(dialog.goToTypedPath());
    EXPECT_FALSE(dialog.makeFolder("New folder"));
    EXPECT_EQ(dialog.statusLine(), "New folder is already there");

    dialog.folderTree()->selectionModel()->clear();
    EXPECT_FALSE(dialog.makeFolder("other"));
    EXPECT_EQ(dialog.statusLine(), "Highlight the folder to make the new folder in");
    EXPECT_FALSE(std::filesystem::exists(games / "other"));
}
