#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "extras/SettingsFile.h"
#include "job/CommandLine.h"
#include "job/HelpAndVersion.h"
#include "platform/PosixProcessRunner.h"
#include "platform/ProgramPlaces.h"
#include "platform/QtLauncher.h"
#include "platform/QtSound.h"
#include "platform/RunningExecutable.h"
#include "platform/SingleInstance.h"
#include "platform/StdClock.h"
#include "platform/StorageDriveInfo.h"
#include "run/RunEndings.h"
#include "shell/MainWindow.h"
#include "shell/QtDialogs.h"
#include "shell/SplashWindow.h"
#include "shell/StopSignals.h"

namespace {

std::vector<std::string> argumentsOf(int argc, char** argv)
{
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

// "--help" and "--version" are answered before anything starts: no window,
// no splash, no settings file, no one-copy socket.
std::optional<int> answerInfoRequest(const std::vector<std::string>& arguments, const zarvo::ProgramPlaces& places)
{
    switch (zarvo::InfoRequestOf(arguments)) {
    case zarvo::InfoRequest::Help: std::fputs(zarvo::UsageText(places.writableDir()).c_str(), stdout); break;
    case zarvo::InfoRequest::Version: std::printf("%s\n", zarvo::VersionText().c_str()); break;
    case zarvo::InfoRequest::None: return std::nullopt;
    }
    return zarvo::kExitOk;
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
    const zarvo::ArchiverChoice archiver = zarvo::TakeArchiverOption(argumentsOf(argc, argv));
    if (!archiver.error.empty()) {
        std::fprintf(stderr, "%s\n", archiver.error.c_str());
        return zarvo::kExitJobIncomplete;
    }
    const std::filesystem::path executable = zarvo::RunningExecutable(argc > 0 ? argv[0] : nullptr);
    if (const auto answered = answerInfoRequest(archiver.rest, zarvo::ProgramPlaces::lookUp(executable)))
        return *answered;
    const zarvo::ProgramPlaces places = zarvo::ProgramPlaces::forExecutable(executable);

    const std::string commandLine = zarvo::CommandLineText(archiver.rest);
    if (zarvo::isUnattended(zarvo::ParseCommandLine(commandLine).mode)) {
        chooseOffscreenWithoutDisplay();
        qInstallMessageHandler(keepOnlyCriticalMessages);
    }

    QApplication app(argc, argv);

    zarvo::SingleInstance instance(places.writableDir());
    zarvo::QtDialogs dialogs;
    zarvo::QtSound sound([] { QApplication::beep(); });
    zarvo::QtLauncher launcher;
    zarvo::StorageDriveInfo drives(places.homeDir);
    dialogs.setDrives(&drives);
    zarvo::StdClock clock;
    zarvo::PosixProcessRunner processes(places.programDir);
    zarvo::ShellPorts ports{&dialogs, &sound, &launcher, &drives, &processes, nullptr, &clock};

    zarvo::SplashWindow splash(places, &sound);
    std::unique_ptr<zarvo::MainWindow> window;
    std::unique_ptr<zarvo::StopSignals> stopSignals;
    splash.start([&](const zarvo::JobState& settings) -> QWidget* {
        window = std::make_unique<zarvo::MainWindow>(places, ports);
        // From here on SIGTERM, SIGINT and SIGHUP act as Exit, also in an unattended run.
        stopSignals = std::make_unique<zarvo::StopSignals>();
        QObject::connect(stopSignals.get(), &zarvo::StopSignals::stopRequested, window.get(),
                         [&window](const QString& name) { window->stopBySignal(name.toStdString()); });
        dialogs.setOwner(window.get());
        zarvo::HandOverSettings(settings, window->state());
        window->setSingleInstance(&instance);
        window->setCloseSplash([&splash] { splash.hide(); });
        splash.followAboutRequests(*window);
        window->startUp(commandLine, archiver.archiver);
        return window->hasEnded() ? nullptr : window.get();
    });
    if (!window || window->hasEnded())
        return zarvo::kExitOk;
    return app.exec();
}
