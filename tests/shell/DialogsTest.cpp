#include <QLabel>
#include <QTreeView>
#include <QFileSystemModel>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "TempDir.h"
#include "shell/FolderDialog.h"
#include "shell/QtDialogs.h"

using namespace zarvo;

TEST(QtDialogs, FilterPairsBecomeQtNameFilters)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Script (*.rip)|*.rip|", "Script (*.rip)"},
        {"ISO files (*.iso)|*.iso", "ISO files (*.iso)"},
        {"Skip file (*.*)|*.*|", "Skip file (*.*)"},
        {"Text|*.txt", "Text (*.txt)"},
        {"Pictures|*.png;*.jpg|", "Pictures (*.png *.jpg)"},
        {"", ""},
    };
    for (const auto& [filter, expected] : cases)
        EXPECT_EQ(qtNameFilter(filter), expected) << filter;
}

TEST(QtDialogs, StartFolderOfAFilePathIsItsFolder)
{
    TempDir dir;
    const auto folder = dir.folder("release");
    const auto diz = dir.file("release/file_id.diz", "x");
    EXPECT_EQ(startFolderOf(folder.string()), folder.string());
    EXPECT_EQ(startFolderOf(diz.string()), folder.string());
    EXPECT_EQ(startFolderOf((folder / "not-yet.nfo").string()), folder.string());
    EXPECT_EQ(startFolderOf(""), "");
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
    FolderDialog dialog(request, nullptr);
    EXPECT_EQ(dialog.findChild<QLabel*>("prompt")->text(), "Directory to skip");
    EXPECT_EQ(dialog.chosenFolder().toStdString(), dir.path().string());

    auto* model = static_cast<QFileSystemModel*>(dialog.tree()->model());
    seen.clear();
    dialog.tree()->setCurrentIndex(model->index(QString::fromStdString(a.string())));
    EXPECT_EQ(dialog.statusLine(), "status of a");
    dialog.tree()->setCurrentIndex(model->index(QString::fromStdString(b.string())));
    EXPECT_EQ(dialog.statusLine(), "status of a");
    EXPECT_EQ(seen, (std::vector<std::string>{a.string() + "|a", b.string() + "|b"}));
    EXPECT_EQ(dialog.chosenFolder().toStdString(), b.string());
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

    FileDialogRequest file;
    file.fileName = "*.rip";
    file.filter = "Script (*.rip)|*.rip|";
    file.title = "Open script";
    cancelNextDialog(&title);
    EXPECT_EQ(dialogs.showOpen(file), std::nullopt);
    EXPECT_EQ(title, "Open script");
    file.title = "Save script";
    cancelNextDialog(&title);
    EXPECT_EQ(dialogs.showSave(file), std::nullopt);
    EXPECT_EQ(title, "Save script");
}
