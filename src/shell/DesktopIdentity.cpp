#include "shell/DesktopIdentity.h"

#include <QApplication>
#include <QIcon>

#include <system_error>

namespace zarvo {

namespace {

// A QIcon of a missing file is not null: it would hide the theme's absence.
QIcon programFolderIcon(const std::filesystem::path& folder)
{
    const std::filesystem::path file = folder / "zarvo32.png";
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return {};
    return QIcon(QString::fromStdString(file.string()));
}

} // namespace

void ApplyDesktopIdentity(const ProgramPlaces& places)
{
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("zarvo32"), programFolderIcon(places.programDir)));
}

} // namespace zarvo
