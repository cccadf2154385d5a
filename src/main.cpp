#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "job/CommandLine.h"
#include "platform/PosixProcessRunner.h"
#include "platform/ProgramPlaces.h"
#include "platform/QtLauncher.h"
#include "platform/QtSound.h"
#include "platform/SingleInstance.h"
#include "platform/StdClock.h"
#include "platform/StorageDriveInfo.h"
#include "run/RunEndings.h"
#include "shell/Form1.h"
#include "shell/Form3.h"
#include "shell/QtDialogs.h"
#include "shell/StopSignals.h"

namespace {

std::string commandLineOf(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return zarvo::CommandLineText(arguments);
}

// An unattended run ("!" or "$" first) needs no display: from cron or a
// build server it runs on Qt's offscreen platform.
bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

void chooseOffscreenWithoutDisplay()
{
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// Unattended, standard error carries at most the one line that says why a
// run ended; the toolkit's own notices are left out.
void keepOnlyCriticalMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv)
{
    const std::string commandLine = commandLineOf(argc, argv);
    if (zarvo::isUnattended(zarvo::ParseCommandLine(commandLine).mode)) {
        chooseOffscreenWithoutDisplay();
        qInstallMessageHandler(keepOnlyCriticalMessages);
    }

    QApplication app(argc, argv);
    const zarvo::ProgramPlaces places =
        zarvo::ProgramPlaces::forExecutable(QCoreApplication::applicationFilePath().toStdString());

    zarvo::SingleInstance instance(places.writableDir());
    zarvo::QtDialogs dialogs;
    zarvo::QtSound sound([] { QApplication::beep(); });
    zarvo::QtLauncher launcher;
    zarvo::StorageDriveInfo drives(places.homeDir);
    dialogs.setDrives(&drives);
    zarvo::StdClock clock;
    zarvo::PosixProcessRunner processes(places.programDir);
    zarvo::ShellPorts ports{&dialogs, &sound, &launcher, &drives, &processes, nullptr, &clock};

    zarvo::Form3 splash(places, &sound);
    std::unique_ptr<zarvo::Form1> window;
    std::unique_ptr<zarvo::StopSignals> stopSignals;
    splash.start([&](const zarvo::JobState& settings) -> QWidget* {
        window = std::make_unique<zarvo::Form1>(places, ports);
        // From here on SIGTERM and SIGINT act as Exit, also in an unattended run.
        stopSignals = std::make_unique<zarvo::StopSignals>();
        QObject::connect(stopSignals.get(), &zarvo::StopSignals::stopRequested, window.get(),
                         [&window](const QString& name) { window->stopBySignal(name.toStdString()); });
        dialogs.setOwner(window.get());
        window->state().settings = settings.settings;
        window->state().zipCommentPath = settings.zipCommentPath;
        window->setSingleInstance(&instance);
        window->setCloseSplash([&splash] { splash.hide(); });
        splash.followAboutRequests(*window);
        window->startUp(commandLine);
        return window->hasEnded() ? nullptr : window.get();
    });
    if (!window || window->hasEnded())
        return zarvo::kExitOk;
    return app.exec();
}
