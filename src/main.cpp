#include <QApplication>

#include "platform/PosixProcessRunner.h"
#include "platform/ProgramPlaces.h"
#include "platform/QtLauncher.h"
#include "platform/QtSound.h"
#include "platform/StdClock.h"
#include "platform/StorageDriveInfo.h"
#include "shell/Form1.h"
#include "shell/QtDialogs.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const zarvo::ProgramPlaces places =
        zarvo::ProgramPlaces::forExecutable(QCoreApplication::applicationFilePath().toStdString());

    zarvo::QtDialogs dialogs;
    zarvo::QtSound sound;
    zarvo::QtLauncher launcher;
    zarvo::StorageDriveInfo drives(places.homeDir);
    zarvo::StdClock clock;
    zarvo::PosixProcessRunner processes(places.programDir);
    zarvo::ShellPorts ports{&dialogs, &sound, &launcher, &drives, &processes, nullptr, &clock};

    zarvo::Form1 window(places, ports);
    dialogs.setOwner(&window);
    window.job().setWorkDrive(places.homeDir.string());
    window.show();
    return app.exec();
}
