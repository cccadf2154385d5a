#pragma once
// The progress page of a run: the zip being made, the counter, the file
// being added with its bar, the hint line, and Abort and Exit.

#include <QWidget>
#include <vector>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace zarvo {

class BevelPanel;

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

    QGroupBox* progressFrame;
    QLabel* zipNameLabel;
    QLabel* zipCountLabel;
    QLabel* currentFileLabel;
    BevelPanel* progressBarPanel;
    QProgressBar* progressBar;
    QLabel* hintLabel;
    QPushButton* abortButton;
    QPushButton* exitButton;

signals:
    void abortRequested();
    void exitRequested();
};

} // namespace zarvo
