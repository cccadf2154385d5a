#include <QApplication>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "extras/SettingsFile.h"
#include "job/CommandLine.h"
#include "job/HelpAndVersion.h"
#include "job/StartRequest.h"
#include "platform/ErrorStream.h"
#include "platform/PosixProcessRunner.h"
#include "platform/ProgramPlaces.h"
#include "platform/QtDBusNotifier.h"
#include "platform/QtLauncher.h"
#include "platform/QtSound.h"
#include "platform/RunningExecutable.h"
#include "platform/SingleInstance.h"
#include "platform/StandardOutput.h"
#include "platform/StdClock.h"
#include "platform/StorageDriveInfo.h"
#include "platform/WindowDisplay.h"
#include "run/CheckCommand.h"
#include "run/RunEndings.h"
#include "shell/DesktopIdentity.h"
#include "shell/MainWindow.h"
#include "shell/QtDialogs.h"
#include "shell/SplashWindow.h"
#include "shell/StopSignals.h"

namespace {

std::vector<std::string> argumentsOf(int argc, char** argv)
{
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

// What went to standard output and did not get there turns a success into
// a failure, with its line on standard error.
int statusAfterStandardOutput(int status, int writeError = 0)
{
    const auto failure = zarvo::CloseStandardOutput(writeError);
    if (!failure)
        return status;
    zarvo::WriteErrorLine(*failure);
    return status == zarvo::kExitOk ? zarvo::kExitJobIncomplete : status;
}

// Standard output takes the text; the errno when a write of it failed.
int printed(const std::string& text)
{
    errno = 0;
    return std::fputs(text.c_str(), stdout) == EOF ? errno : 0;
}

// "--help" and "--version" are answered before anything starts: no window,
// no splash, no settings file, no one-copy socket.
int answer(const std::string& text)
{
    return statusAfterStandardOutput(zarvo::kExitOk, printed(text));
}

// "--check": the plan of the release, on the terminal; no window, no
// one-copy socket, nothing written.
int answerCheck(const zarvo::StartRequest& request, const zarvo::ProgramPlaces& places)
{
    zarvo::PosixProcessRunner processes(places.programDir);
    zarvo::StorageDriveInfo drives(places.homeDir);
    zarvo::StdClock clock;
    const zarvo::CheckAnswer answer =
        zarvo::CheckJob(request.commandLine, request.archiver, places, processes, drives, clock);
    const int writeError = printed(answer.output);
    if (!answer.reason.empty())
        zarvo::WriteErrorLine(answer.reason);
    return statusAfterStandardOutput(answer.status, writeError);
}

// An unattended run ("!" or "$" first, or --finish) needs no display: from
// cron or a build server it runs on Qt's offscreen platform. The window needs
// one; without it Qt would abort the program.
std::optional<int> chooseDisplay(bool unattended)
{
    if (zarvo::WindowCanShow(zarvo::DisplayEnvironment::current()))
        return std::nullopt;
    if (unattended) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return std::nullopt;
    }
    zarvo::WriteErrorLine(zarvo::NoDisplayText());
    return zarvo::kExitJobIncomplete;
}

// The toolkit's notices carry the program's name like every other line
// on standard error.
void markToolkitMessages(QtMsgType, const QMessageLogContext&, const QString& message)
{
    zarvo::WriteErrorLine(message.toLocal8Bit().toStdString());
}

// Unattended, standard error carries at most the one line that says why a
// run ended; the toolkit's own notices are left out.
void keepOnlyCriticalMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        markToolkitMessages(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    // Before anything that takes time: from here to the end a signal is an
    // event of the window, never the end of the process.
    zarvo::CatchStopSignals();
    // Output into a pipe nobody reads fails with its line on standard error
    // instead of ending the program half way through a run.
    std::signal(SIGPIPE, SIG_IGN);
    const zarvo::StartRequest request = zarvo::StartRequestOf(argumentsOf(argc, argv));
    const std::filesystem::path executable = zarvo::RunningExecutable(argc > 0 ? argv[0] : nullptr);
    switch (request.action) {
    case zarvo::StartAction::Refuse:
        zarvo::WriteErrorLine(request.refusal);
        return zarvo::kExitJobIncomplete;
    case zarvo::StartAction::Help:
        return answer(zarvo::UsageText(zarvo::ProgramPlaces::lookUp(executable).writableDir()));
    case zarvo::StartAction::Version:
        return answer(zarvo::VersionText());
    case zarvo::StartAction::Check:
        zarvo::LeaveStopSignalsToDefault();
        return answerCheck(request, zarvo::ProgramPlaces::lookUp(executable));
    case zarvo::StartAction::Start:
    case zarvo::StartAction::Finish:
        break;
    }
    const std::string& commandLine = request.commandLine;
    const bool finishing = request.action == zarvo::StartAction::Finish;
    // A finish is unattended, as "!SCRIPT" is.
    const bool unattended = finishing || zarvo::isUnattended(zarvo::ParseCommandLine(commandLine).mode);
    if (const auto refused = chooseDisplay(unattended))
        return *refused;
    const zarvo::ProgramPlaces places = zarvo::ProgramPlaces::forExecutable(executable);

    qInstallMessageHandler(unattended ? keepOnlyCriticalMessages : markToolkitMessages);

    QApplication app(argc, argv);
    zarvo::ApplyDesktopIdentity(places);

    zarvo::SingleInstance instance(places.writableDir());
    zarvo::QtDialogs dialogs;
    zarvo::QtSound sound([] { QApplication::beep(); });
    zarvo::QtLauncher launcher;
    zarvo::StorageDriveInfo drives(places.homeDir);
    dialogs.setDrives(&drives);
    zarvo::StdClock clock;
    zarvo::PosixProcessRunner processes(places.programDir);
    zarvo::QtDBusNotifier notifier;
    zarvo::ShellPorts ports{&dialogs, &sound, &launcher, &drives, &processes, nullptr, &clock, &notifier};

    zarvo::SplashWindow splash(places, &sound);
    std::unique_ptr<zarvo::StopSignals> stopSignals;
    std::unique_ptr<zarvo::MainWindow> window;
    splash.start([&](const zarvo::JobState& settings) -> QWidget* {
        window = std::make_unique<zarvo::MainWindow>(places, ports);
        // SIGTERM, SIGINT and SIGHUP act as Exit, also in an unattended run;
        // those caught while the program started waited for the window.
        stopSignals = std::make_unique<zarvo::StopSignals>();
        QObject::connect(stopSignals.get(), &zarvo::StopSignals::stopRequested, window.get(),
                         [&window](const QString& name) { window->stopBySignal(name.toStdString()); });
        window->setStopSignalCheck([&stopSignals] { stopSignals->deliverPending(); });
        dialogs.setOwner(window.get());
        zarvo::HandOverSettings(settings, window->state());
        window->setSingleInstance(&instance);
        window->setCloseSplash([&splash] { splash.hide(); });
        splash.followAboutRequests(*window);
        if (finishing)
            window->startUpToFinish(request.finishFolder);
        else
            window->startUp(commandLine, request.archiver);
        return window->hasEnded() ? nullptr : window.get();
    });
    if (!window || window->hasEnded())
        return statusAfterStandardOutput(zarvo::kExitOk);
    return statusAfterStandardOutput(app.exec());
}
