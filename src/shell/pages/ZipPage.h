#pragma once
// The Zip page: where the zips go, the volume size, the archive name, the
// archiver and its compression.

#include <QWidget>
#include <vector>

#include "job/Outcome.h"
#include "job/PackagingJob.h"
#include "shell/pages/JobControls.h"
#include "shell/pages/JobEditLock.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zarvo {

class BevelPanel;
class PageHost;
class RisingScrollBar;

class ZipPage : public QWidget {
    Q_OBJECT
public:
    ZipPage(PageHost& host, QWidget* parent);

    // The zip folder, the volume size, the archive name and its limit, the
    // archiver, its compression and Zip Extra, each shown in its control
    // and set by it.
    void bind(PackagingJob& job);
    // The page's reactions, connected after the job binding.
    void connectControls();
    // While a run goes on the controls that edit the job are off; after
    // it each is as it was.
    void setJobEditable(bool editable);

    // The controls that only serve the zips, off while an image is made
    // into volumes only.
    void setZipControlsEnabled(bool enabled);
    // The focus into the archive name box, when the focus names it.
    void focus(Focus focus);

    // The areas where a right-button press opens the pop-up menu.
    std::vector<QWidget*> popupTargets() const;
    // The panel that shows a path of the job.
    std::vector<PathPanel> pathPanels() const;

    // The zip folder's free space; without a zip folder the label stays.
    void showZipFolderSpace();
    void showVolumeEstimate(const QString& estimate);

private:
    void showJobField(const PackagingJob& job, JobField field);
    void browseZipFolder();
    void showVolumeSize();

    PageHost& host_;
    JobEditLock editLock_;

    QGroupBox* zipFrame;
    QLabel* zipFolderCaptionLabel;
    BevelPanel* zipFolderPanel;
    QPushButton* browseButton;
    QLabel* freeSpaceLabel;
    QLabel* sizeCaptionLabel;
    RisingScrollBar* sizeBar;
    BevelPanel* sizePanel;
    QLabel* estimateLabel;
    QLabel* archiveNameCaptionLabel;
    QLineEdit* archiveNameEdit;
    QRadioButton* rarOption;
    QRadioButton* aceOption;
    QLabel* compressionCaptionLabel;
    QComboBox* compressionCombo;
    QCheckBox* maxZipCompressionCheck;
};

} // namespace zarvo
