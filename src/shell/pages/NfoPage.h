#pragma once
// The Nfo page: the release's .nfo, and the extra file or directory that
// goes into the zips with it.

#include <QWidget>
#include <vector>

#include "job/PackagingJob.h"
#include "shell/pages/JobControls.h"
#include "shell/pages/JobEditLock.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace zarvo {

class BevelPanel;
class PageHost;

class NfoPage : public QWidget {
    Q_OBJECT
public:
    NfoPage(PageHost& host, QWidget* parent);

    // The nfo path, the extra's path and kind and the first-zip box, each
    // shown in its control and set by it.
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
    // The panels that show a path of the job.
    std::vector<PathPanel> pathPanels() const;

private:
    void showJobField(const PackagingJob& job, JobField field);
    void showExtraKind(ExtraKind kind);
    void browseNfo();
    void createNfo();
    void editNfo();
    void browseExtra();

    PageHost& host_;
    JobEditLock editLock_;

    QGroupBox* nfoFrame;
    QLabel* nfoCaptionLabel;
    BevelPanel* nfoPanel;
    QPushButton* browseButton;
    QPushButton* createButton;
    QPushButton* editButton;
    QLabel* extraCaptionLabel;
    BevelPanel* extraPanel;
    QRadioButton* fileOption;
    QRadioButton* directoryOption;
    QPushButton* extraBrowseButton;
    QCheckBox* firstZipOnlyCheck;
};

} // namespace zarvo
