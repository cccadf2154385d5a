// Closing the main window, and ending the program at once: the work files
// in fixed places are deleted, unless they may belong to a copy that is
// still running.

#include <QCloseEvent>
#include <QCoreApplication>

#include <filesystem>

#include "extras/WorkFiles.h"
#include "shell/MainWindow.h"

namespace zarvo {

namespace {

void removeIfThere(const std::filesystem::path& file)
{
    std::error_code ec;
    std::filesystem::remove(file, ec); // a file held open elsewhere must not stop the end
}

} // namespace

void MainWindow::removeWorkFiles()
{
    if (programInRoot_ || anotherInstance_)
        return;
    removeIfThere(places_.skipFile());
    removeIfThere(places_.leftOutLinksFile());
    removeWorkingCopies(places_, state_.run.nfoFileName);
    removeIfThere(places_.sizeReport());
    // The numbering test's copy kept for the editor.
    removeIfThere(places_.dizTestCopy());
    // What an archiver wrote before a run could delete it.
    removeIfThere(places_.archiverOutput());
    removeIfThere(places_.archiverErrors());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!editsSettled_ && !settleEdits()) {
        event->ignore();
        return;
    }
    editsSettled_ = true;
    abortRunGoingOn();
    removeWorkFiles();
    ended_ = true;
    event->accept();
    // Other windows (the about window) must not keep the program alive.
    QCoreApplication::quit();
}

} // namespace zarvo
