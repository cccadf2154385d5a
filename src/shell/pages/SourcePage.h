#pragma once
// The Source page: the source folder or image with its size, and the work
// drive where the archiver writes the volumes, with its free space.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "job/PackagingJob.h"
#include "shell/pages/JobControls.h"
#include "shell/pages/JobEditLock.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace zarvo {

class BevelPanel;
class Dialogs;
class PageHost;

class SourcePage : public QWidget {
    Q_OBJECT
public:
    SourcePage(PageHost& host, QWidget* parent);

    // The source path, the image box and the work drive, each shown in its
    // control and set by it.
    void bind(PackagingJob& job);
    // The page's reactions; connected after the page bound the job to its
    // controls, so that a control's field is set before the page reacts.
    void connectControls();

    // Browse through these dialogs: a folder or an image, measured.
    void chooseSource(Dialogs& dialogs);
    // A dropped folder takes the steps of Browse with the folder as the
    // folder dialog's answer.
    void takeDroppedFolder(const std::string& folder);
    // Measures the source again (a script was loaded); the volume estimate
    // follows the measured source.
    void remeasureSource();
    // The work drive's free space, as at start.
    void showWorkDriveSpace(uint64_t freeBytes);
    // The size and free-space labels' tooltips, as at start.
    void setLabelTooltips();

    // While a run goes on the controls that edit the job are off; after
    // it each is as it was.
    void setJobEditable(bool editable);

    // The areas where a right-button press opens the pop-up menu.
    std::vector<QWidget*> popupTargets() const;
    // The panel that shows a path of the job.
    std::vector<PathPanel> pathPanels() const;

signals:
    // The controls that only serve the zips are switched on or off.
    void zipControlsSwitched(bool enabled);
    // An image is made into volumes only: no numbering either.
    void volumesOnlyChosen();
    // The volume estimate changed ("" empties it).
    void volumeEstimateChanged(const QString& estimate);

private:
    void showJobField(const PackagingJob& job, JobField field);
    void selectDrive(const std::string& drive);
    void switchIsoMode();
    void changeWorkDrive(int index);
    void showSourceSize();
    // Runs a measurement with the size label saying so, Browse and the list
    // bar off and the hourglass.
    void whileMeasuring(const std::function<void()>& measure);

    PageHost& host_;
    JobEditLock editLock_;

    QGroupBox* sourceFrame;
    QLabel* sourceCaptionLabel;
    BevelPanel* sourcePanel;
    QPushButton* browseButton;
    QCheckBox* isoCheck;
    QLabel* sourceSizeLabel;
    QGroupBox* workDriveFrame;
    QComboBox* driveCombo;
    QLabel* freeSpaceLabel;
};

} // namespace zarvo
