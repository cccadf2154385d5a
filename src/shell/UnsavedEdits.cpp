// Edits not saved yet: the star in the title while the job differs from
// its script, and the question before the job is left (a close, another
// script opened, dropped or handed over).

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "shell/MainWindow.h"

namespace zarvo {

namespace {

Message saveQuestion(const std::optional<std::string>& scriptName)
{
    const std::string job = scriptName ? *scriptName : std::string("the job");
    return Message{"Zarvo32", "Save changes to " + job + "?", Icon::Question, Buttons::SaveDiscardCancel};
}

Message notSaved(const std::string& why)
{
    return errorMessage(why + ": the job was not saved and stays open.", Icon::Exclamation);
}

} // namespace

void MainWindow::noteSavedJob(const std::string& scriptPath)
{
    savedScript_ = scriptPath;
    savedFields_ = ScriptFieldsOf(jobOfRun());
    showEditMarker();
}

void MainWindow::noteLoadedScript(bool read)
{
    if (read) {
        noteSavedJob(state_.session.scriptPath);
        return;
    }
    savedScript_.clear();
    savedFields_.reset();
    showEditMarker();
}

void MainWindow::showEditMarker()
{
    setWindowModified(JobDiffers(jobOfRun(), savedFields_));
}

bool MainWindow::settleEdits()
{
    if (askingToSave_)
        return false;
    // Nobody to ask, or the program ends as a signal asked.
    if (ended_ || !stopSignal_.empty() || isUnattended(state_.session.launchMode) || !ports_.dialogs)
        return true;
    if (!JobDiffers(jobOfRun(), savedFields_))
        return true;
    askingToSave_ = true;
    const Button answer = ports_.dialogs->message(saveQuestion(captionScript_));
    askingToSave_ = false;
    if (!stopSignal_.empty()) {
        QTimer::singleShot(0, this, [this, signalName = stopSignal_] { actOnStopSignal(signalName); });
        return false;
    }
    if (answer == Button::Discard)
        return true;
    return answer == Button::Save && saveBeforeLeaving();
}

// A job no script holds is saved as Save script saves it.
bool MainWindow::saveBeforeLeaving()
{
    const std::optional<std::string> path = savedScript_.empty() ? chooseScriptToSave() : savedScript_;
    if (!path) {
        ports_.dialogs->message(notSaved("No script was chosen"));
        return false;
    }
    if (!writeScriptTo(*path)) {
        ports_.dialogs->message(notSaved(*path + " could not be written"));
        return false;
    }
    return true;
}

void MainWindow::closeSaveQuestion()
{
    if (auto* question = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        question->reject();
}

} // namespace zarvo
