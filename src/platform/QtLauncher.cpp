#include "platform/QtLauncher.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/LocalFileUrl.h"

namespace zarvo {

bool QtLauncher::openInEditor(const std::string& path)
{
    return QDesktopServices::openUrl(LocalFileUrl(path));
}

bool QtLauncher::openHelp(const std::string& helpFile, const std::string& anchor)
{
    QUrl url = LocalFileUrl(helpFile);
    if (!anchor.empty())
        url.setFragment(QString::fromStdString(anchor));
    return QDesktopServices::openUrl(url);
}

bool QtLauncher::openUrl(const std::string& url)
{
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

} // namespace zarvo
