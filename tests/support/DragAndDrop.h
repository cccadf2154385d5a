#pragma once
// A drag onto a window as the desktop sends it, with what a file manager
// drags.

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <filesystem>
#include <memory>
#include <vector>

namespace zarvo {

inline constexpr Qt::DropActions kFileManagerActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

inline std::unique_ptr<QMimeData> urlsOf(const std::vector<QUrl>& urls)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls(QList<QUrl>(urls.begin(), urls.end()));
    return data;
}

// As a file manager drags files: their addresses, and the paths as text.
inline std::unique_ptr<QMimeData> filesOf(const std::vector<std::filesystem::path>& paths)
{
    std::vector<QUrl> urls;
    QStringList text;
    for (const auto& p : paths) {
        urls.push_back(QUrl::fromLocalFile(QString::fromStdString(p.string())));
        text.push_back(QString::fromStdString(p.string()));
    }
    auto data = urlsOf(urls);
    data->setText(text.join('\n'));
    return data;
}

struct DragResult {
    bool entered = false;
    bool dropped = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// Enter, move and, when the window takes it, the drop, at a point of the
// window; whether it was taken.
inline DragResult DragOnto(QWidget& window, const QMimeData& data, QPoint at,
                           Qt::DropActions actions = kFileManagerActions)
{
    QWindow* target = window.windowHandle();
    DragResult result;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    result.entered = enter.isAccepted();
    if (!result.entered) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(target, &leave);
        return result;
    }
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    result.dropped = drop.isAccepted();
    result.action = drop.dropAction();
    QApplication::processEvents();
    return result;
}

} // namespace zarvo
