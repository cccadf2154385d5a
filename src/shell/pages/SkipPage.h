#pragma once
// The Skip page: the sub-directories and files of the source that the
// archiver leaves out.

#include <QWidget>
#include <vector>

#include "job/PackagingJob.h"
#include "shell/pages/JobEditLock.h"

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace zarvo {

class PageHost;

class SkipPage : public QWidget {
    Q_OBJECT
public:
    SkipPage(PageHost& host, QWidget* parent);

    // The skip list, shown one entry a line and set by the box.
    void bind(PackagingJob& job);
    // The page's reactions, connected after the job binding.
    void connectControls();
    // While a run goes on the controls that edit the job are off; after
    // it each is as it was.
    void setJobEditable(bool editable);

    // The controls that only serve the zips, off while an image is made
    // into volumes only.
    void setZipControlsEnabled(bool enabled);

    // The areas where a right-button press opens the pop-up menu.
    std::vector<QWidget*> popupTargets() const;

private:
    void showSkipList(const PackagingJob& job);
    // Adds a sub-directory or a file, as the options say.
    void browseSkipEntry();
    void clearSkipList();

    PageHost& host_;
    JobEditLock editLock_;

    QGroupBox* skipFrame;
    QLabel* skipListCaptionLabel;
    QPlainTextEdit* skipListEdit;
    QRadioButton* directoryOption;
    QRadioButton* fileOption;
    QPushButton* browseButton;
    QPushButton* clearButton;
};

} // namespace zarvo
