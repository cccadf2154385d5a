#pragma once
// The progress page of a run: the zip being made, the counter, the file
// being added with its bar (while the archiver runs: the volume being
// written, and the volumes written in the counter and the bar), the hint
// line, and Abort and Exit; at the end of a run that left a release to
// finish, Finish release and Delete volumes.

#include <QWidget>
#include <vector>

#include "shell/pages/HintLabel.h"

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace zarvo {

class BevelPanel;
class ElidedPathLabel;

class ProgressPage : public QWidget {
    Q_OBJECT
public:
    explicit ProgressPage(QWidget* parent);

    // The areas where a right-button press opens the pop-up menu.
    std::vector<QWidget*> popupTargets() const;

    // The completion text breaks its lines with CR.
    void showCurrentFile(const QString& text);
    // The hint is also the file label's tooltip.
    void showHint(const QString& hint);
    void showProgress(int value);
    int progress() const;
    void showZipName(const QString& name);
    void showZipCount(const QString& count);
    void showPace(const QString& pace);

    // A run begins: no folder, Abort on.
    void showRunStart();
    // A run has ended: the folder (none when empty) and Abort off; for a
    // release to finish, its two buttons in the bar's place.
    void showRunEnd(const QString& folder, bool finishable = false);

signals:
    void abortRequested();
    void exitRequested();
    void openFolderRequested();
    void finishRequested();
    void deleteVolumesRequested();

private:
    QGroupBox* progressFrame;
    QLabel* zipNameLabel;
    QLabel* zipCountLabel;
    QLabel* paceLabel;
    ElidedPathLabel* folderLabel;
    QLabel* currentFileLabel;
    BevelPanel* progressBarPanel;
    QProgressBar* progressBar;
    HintLabel* hintLabel;
    QPushButton* abortButton;
    QPushButton* openFolderButton;
    QPushButton* exitButton;
    QPushButton* finishButton;
    QPushButton* deleteVolumesButton;
};

} // namespace zarvo
