#include "platform/QtLauncher.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/DesktopEntries.h"
#include "platform/LocalFileUrl.h"

namespace zarvo {

namespace {

struct BriefRun {
    bool started = false;   // false: the program is not there, or see startError
    std::string startError; // why one that is there did not start
    bool finished = false;  // it ended within the wait
    bool crashed = false;
    int status = 0;
    std::string output; // standard output, when it was read
};

// Qt's text of a failed start ends with the system's words, after the
// call that failed ("execvp: Exec format error").
std::string systemWords(const std::string& errorText)
{
    const size_t colon = errorText.rfind(": ");
    return colon == std::string::npos ? errorText : errorText.substr(colon + 2);
}

// Runs a program without a shell; its standard error goes where ours goes.
BriefRun runBriefly(const QString& program, const QStringList& arguments, bool readOutput)
{
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    if (!readOutput)
        process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start();
    BriefRun run;
    run.started = process->waitForStarted();
    if (!run.started) {
        if (!QStandardPaths::findExecutable(program).isEmpty())
            run.startError = systemWords(process->errorString().toStdString());
        delete process;
        return run;
    }
    run.finished = process->waitForFinished(static_cast<int>(QtLauncher::kStartWait.count()));
    if (!run.finished) {
        // Deleting it would end the program it is starting.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return run;
    }
    run.crashed = process->exitStatus() == QProcess::CrashExit;
    run.status = process->exitCode();
    run.output = process->readAllStandardOutput().toStdString();
    delete process;
    return run;
}

// Only a program that is not there is not installed; one that is there
// but cannot start (no descriptor left, no room for a process) says why.
std::string notStarted(const BriefRun& run, const std::string& program, const std::string& package)
{
    if (!run.startError.empty())
        return program + " could not be started: " + run.startError;
    return program + " is not installed (it comes with the package " + package + ")";
}

// Empty when it started its program or is still at it.
std::string failureOf(const BriefRun& run, const std::string& command)
{
    if (!run.finished || (!run.crashed && run.status == 0))
        return {};
    if (run.crashed)
        return command + " ended by a signal";
    return command + " ended with status " + std::to_string(run.status);
}

LaunchResult openWithBrowser(const QUrl& url)
{
    const BriefRun run = runBriefly("xdg-open", {QString::fromLatin1(url.toEncoded())}, false);
    if (!run.started)
        return {notStarted(run, "xdg-open", "xdg-utils")};
    return {failureOf(run, "xdg-open")};
}

} // namespace

// Chosen by the file's type, not its content: an empty new diz is text too.
LaunchResult QtLauncher::openInEditor(const std::string& path)
{
    const BriefRun query = runBriefly("xdg-mime", {"query", "default", "text/plain"}, true);
    if (!query.started)
        return {notStarted(query, "xdg-mime", "xdg-utils")};
    const std::string id = failureOf(query, "xdg-mime").empty() ? FirstDesktopId(query.output) : std::string();
    if (id.empty())
        return {"no program for plain text is set up (xdg-mime query default text/plain names none)"};
    const auto entry = FindDesktopEntry(id);
    if (!entry)
        return {"the program for plain text, " + id + ", has no desktop file in any applications folder"};
    // The file goes as its URL: that carries any byte of the name, and it
    // is never read as an option.
    const BriefRun launch = runBriefly(
        "gio", {"launch", QString::fromLocal8Bit(entry->string()), QString::fromLatin1(LocalFileUrl(path).toEncoded())},
        false);
    if (!launch.started)
        return {notStarted(launch, "gio", "libglib2.0-bin")};
    return {failureOf(launch, "gio launch " + id)};
}

LaunchResult QtLauncher::openHelp(const std::string& helpFile, const std::string& anchor)
{
    QUrl url = LocalFileUrl(helpFile);
    if (!anchor.empty())
        url.setFragment(QString::fromStdString(anchor));
    return openWithBrowser(url);
}

LaunchResult QtLauncher::openUrl(const std::string& url)
{
    return openWithBrowser(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

// The folder goes as its URL, as a diz does: any byte of its name, never an option.
LaunchResult QtLauncher::openFolder(const std::string& path)
{
    return openWithBrowser(LocalFileUrl(path));
}

} // namespace zarvo
