// Drops on the window: a folder becomes the source as Browse makes it, a
// script opens as File > Open script... opens it. Nothing else is taken,
// and nothing while a run is going on; the pointer then shows no drop.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "shell/MainWindow.h"
#include "shell/pages/SourcePage.h"

namespace zarvo {

namespace {

struct DroppedPath {
    enum class Kind { Folder, Script };
    Kind kind;
    std::string path;
};

// The path of a local file's address as the bytes it names on disk, also
// where they are no valid UTF-8; without the slash a folder's may end with.
std::string localPathOf(const QUrl& url)
{
    std::string path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool isScriptName(const std::string& path)
{
    static const std::string kEnding = ".rip";
    if (path.size() <= kEnding.size())
        return false;
    const std::string ending = path.substr(path.size() - kEnding.size());
    return std::equal(ending.begin(), ending.end(), kEnding.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// One local folder, or one local file named *.rip.
std::optional<DroppedPath> droppedPathOf(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return std::nullopt;
    const std::string path = localPathOf(urls.first());
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return DroppedPath{DroppedPath::Kind::Folder, path};
    if (std::filesystem::is_regular_file(path, ec) && isScriptName(path))
        return DroppedPath{DroppedPath::Kind::Script, path};
    return std::nullopt;
}

// The window only reads the path: the drag's source must keep its files,
// so a drop is taken as a copy (or a link), never as a move.
std::optional<Qt::DropAction> readingAction(Qt::DropActions possible)
{
    if (possible & Qt::CopyAction)
        return Qt::CopyAction;
    if (possible & Qt::LinkAction)
        return Qt::LinkAction;
    return std::nullopt;
}

// Accepts the event when the window takes what it carries; the path then.
std::optional<DroppedPath> take(QDropEvent* event, bool runGoingOn)
{
    const auto action = readingAction(event->possibleActions());
    auto dropped = runGoingOn || !action ? std::nullopt : droppedPathOf(event->mimeData());
    if (!dropped) {
        event->ignore();
        return std::nullopt;
    }
    event->setDropAction(*action);
    event->accept();
    return dropped;
}

} // namespace

void MainWindow::acceptDropsOnWindowOnly()
{
    setAcceptDrops(true);
    // A drop anywhere on the window is the window's: the text boxes would
    // take a dropped path as text.
    for (QWidget* w : findChildren<QWidget*>())
        w->setAcceptDrops(false);
}

void MainWindow::takeDroppedSource(const std::string& folder)
{
    if (!ports_.dialogs || !ports_.driveInfo)
        return;
    showPage(Page::Source);
    sourcePage->takeDroppedFolder(folder);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    take(event, runGoingOn());
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    take(event, runGoingOn());
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const auto dropped = take(event, runGoingOn());
    if (!dropped)
        return;
    // The drag's source waits for the drop to end: measuring and loading
    // come after it.
    QTimer::singleShot(0, this, [this, dropped = *dropped] {
        if (runGoingOn())
            return;
        if (dropped.kind == DroppedPath::Kind::Folder) {
            takeDroppedSource(dropped.path);
            return;
        }
        if (!settleEdits())
            return;
        clearBeforeOpen();
        openScript(dropped.path, places_.startFolder);
    });
}

} // namespace zarvo
