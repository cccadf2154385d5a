#include <QApplication>
#include <QDir>
#include <QStorageInfo>

#include <filesystem>

#include "platform/ProgramPlaces.h"
#include "platform/QtLauncher.h"
#include "platform/QtSound.h"
#include "platform/StdClock.h"
#include "shell/Form1.h"
#include "shell/QtDialogs.h"

namespace {

// Until the drives port has its own implementation: the home folder and
// the mounted, ready, writable roots.
class MountedDrives : public zarvo::DriveInfo {
public:
    uint64_t freeBytes(const std::string& path) override
    {
        std::error_code ec;
        const auto s = std::filesystem::space(path, ec);
        return ec ? 0 : s.available;
    }
    std::vector<std::string> drives() override
    {
        std::vector<std::string> list{QDir::homePath().toStdString()};
        for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
            if (v.isValid() && v.isReady() && !v.isReadOnly() && v.rootPath() != QDir::homePath())
                list.push_back(v.rootPath().toStdString());
        return list;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const zarvo::ProgramPlaces places =
        zarvo::ProgramPlaces::forExecutable(QCoreApplication::applicationFilePath().toStdString());

    zarvo::QtDialogs dialogs;
    zarvo::QtSound sound;
    zarvo::QtLauncher launcher;
    MountedDrives drives;
    zarvo::StdClock clock;
    zarvo::ShellPorts ports{&dialogs, &sound, &launcher, &drives, nullptr, nullptr, &clock};

    zarvo::Form1 window(places, ports);
    dialogs.setOwner(&window);
    window.job().setWorkDrive(places.homeDir.string());
    window.show();
    return app.exec();
}
