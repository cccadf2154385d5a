// The File menu's recent scripts: numbered &1 (the newest) to &8 below
// Save script, kept in their own file beside the settings file.

#include <QAction>
#include <QMenu>

#include "extras/RecentScriptsFile.h"
#include "shell/MainWindow.h"

namespace zarvo {

namespace {

QString recentScriptText(size_t index, const std::string& path)
{
    // A "&" in the path is shown, not taken as the item's key.
    return QString("&%1 %2").arg(index + 1).arg(QString::fromStdString(path).replace("&", "&&"));
}

Message missingScript(const std::string& path)
{
    return errorMessage("The script " + path + " no longer exists; it was taken off the recent scripts.",
                        Icon::Exclamation);
}

} // namespace

void MainWindow::addRecentScriptActions()
{
    recentScriptsSeparator = fileMenu->addSeparator();
    recentScriptsSeparator->setVisible(false);
    for (size_t i = 0; i < kRecentScriptsKept; ++i) {
        auto* action = fileMenu->addAction(QString());
        action->setObjectName(QString("recentScriptAction%1").arg(i + 1));
        action->setVisible(false);
        recentScriptActions.push_back(action);
    }
}

void MainWindow::connectRecentScripts()
{
    connect(fileMenu, &QMenu::aboutToShow, this, &MainWindow::showRecentScripts);
    for (size_t i = 0; i < recentScriptActions.size(); ++i)
        connect(recentScriptActions[i], &QAction::triggered, this, [this, i] { openRecentScript(i); });
}

void MainWindow::showRecentScripts()
{
    const RecentScripts& list = recentScripts();
    recentScriptsSeparator->setVisible(!list.empty());
    for (size_t i = 0; i < recentScriptActions.size(); ++i) {
        recentScriptActions[i]->setVisible(i < list.size());
        recentScriptActions[i]->setText(i < list.size() ? recentScriptText(i, list[i]) : QString());
    }
}

const RecentScripts& MainWindow::recentScripts()
{
    if (!recentScripts_)
        recentScripts_ = isUnattended(state_.session.launchMode) ? RecentScripts{} : ReadRecentScripts(places_);
    return *recentScripts_;
}

void MainWindow::keepRecentScripts(const RecentScripts& list)
{
    if (isUnattended(state_.session.launchMode) || list == recentScripts())
        return;
    recentScripts_ = list;
    WriteRecentScripts(places_, list);
}

void MainWindow::noteRecentScript(const std::string& path, const std::filesystem::path& startFolder)
{
    if (!isUnattended(state_.session.launchMode))
        keepRecentScripts(WithRecentScript(recentScripts(), RecentScriptEntry(path, startFolder)));
}

// Opened as a script chosen in the Open script dialog.
void MainWindow::openRecentScript(size_t index)
{
    const RecentScripts list = recentScripts();
    if (index >= list.size() || runGoingOn())
        return;
    const std::string& path = list[index];
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        keepRecentScripts(WithoutRecentScript(list, path));
        if (ports_.dialogs)
            ports_.dialogs->message(missingScript(path));
        return;
    }
    if (leaveJobForScript())
        openScript(path, places_.startFolder);
}

} // namespace zarvo
