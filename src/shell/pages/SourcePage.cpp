#include "shell/pages/SourcePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "analysis/DriveSpace.h"
#include "analysis/SourceMeasure.h"
#include "shell/ShownBytes.h"
#include "shell/Twips.h"
#include "shell/pages/PageControls.h"
#include "shell/pages/PageHost.h"

namespace zarvo {

namespace {

// While a folder is measured: the size label says so, Browse and the list
// bar are off and the pointer is the hourglass.
class SourcePageMeasureView : public MeasureView {
public:
    SourcePageMeasureView(PageHost& host, QLabel* sizeLabel, QPushButton* browse)
        : host_(host)
        , sizeLabel_(sizeLabel)
        , browse_(browse)
    {
    }

    void beginMeasuring() override
    {
        sizeLabel_->setText(QString::fromStdString(host_.state().source.sizeText));
        setBusy(true);
        host_.processEvents();
    }
    void endMeasuring() override { setBusy(false); }

private:
    void setBusy(bool busy)
    {
        browse_->setEnabled(!busy);
        host_.setBusy(busy);
    }
    PageHost& host_;
    QLabel* sizeLabel_;
    QPushButton* browse_;
};

// A dropped folder answers the folder dialog that Browse opens; every other
// dialog is the window's own.
class DroppedFolder : public Dialogs {
public:
    DroppedFolder(std::string folder, Dialogs& dialogs)
        : folder_(std::move(folder))
        , dialogs_(dialogs)
    {
    }

    std::optional<std::string> showOpen(const FileDialogRequest& r) override { return dialogs_.showOpen(r); }
    std::optional<std::string> showSave(const FileDialogRequest& r) override { return dialogs_.showSave(r); }
    std::optional<std::string> browseFolder(const FolderDialogRequest&) override { return folder_; }
    Button message(const Message& m) override { return dialogs_.message(m); }

private:
    std::string folder_;
    Dialogs& dialogs_;
};

} // namespace

SourcePage::SourcePage(PageHost& host, QWidget* parent)
    : QWidget(parent)
    , host_(host)
{
    makePage(this, "sourcePage", twipsPoint(1185, 660), 195);

    sourceFrame = makeFrame(this, "sourceFrame", QString(), QRect(0, 0, kPageWidth, 112));
    sourceCaptionLabel =
        makeLabel(sourceFrame, "sourceCaptionLabel", "Source drive or directory", QRect(8, 6, 200, 14));
    sourcePanel = makePathPanel(sourceFrame, "sourcePanel", QRect(8, 22, 236, 20));
    browseButton = makeButton(sourceFrame, "browseButton", "&Browse", QRect(8, 48, 64, 22));
    isoCheck = makeCheck(sourceFrame, "isoCheck", "&ISO", QRect(84, 50, 60, 18));
    isoCheck->setToolTip("To choose a .iso file");
    sourceSizeLabel =
        makeLabel(sourceFrame, "sourceSizeLabel", "- Source size -", QRect(8, 76, 236, 30), Qt::AlignCenter);
    sourceSizeLabel->setWordWrap(true);

    workDriveFrame = makeFrame(this, "workDriveFrame", "Drive for Rar's", QRect(0, 116, kPageWidth, 78));
    driveCombo = named(new QComboBox(workDriveFrame), "driveCombo", QRect(8, 24, 124, 22));
    if (DriveInfo* drives = host_.ports().driveInfo)
        for (const std::string& d : drives->drives())
            addPathItem(*driveCombo, d);
    driveCombo->setCurrentIndex(-1);
    freeSpaceLabel = makeLabel(workDriveFrame, "freeSpaceLabel", "Free space on -", QRect(140, 18, 106, 34),
                               Qt::AlignLeft | Qt::AlignVCenter);
    setLabelTooltips();
}

void SourcePage::bind(PackagingJob& job)
{
    for (const PathPanel& path : pathPanels())
        connectPathPanel(path, job, this);
    connect(isoCheck, &QCheckBox::toggled, this, [&job](bool on) { job.setSourceIsIso(on); });
    connect(driveCombo, &QComboBox::currentIndexChanged, this, [this, &job](int i) {
        if (i >= 0)
            job.setWorkDrive(pathOfItem(*driveCombo, i));
    });
    job.subscribe([this, &job](JobField field) { showJobField(job, field); });
    for (JobField field : {JobField::SourcePath, JobField::SourceIsIso, JobField::WorkDrive})
        showJobField(job, field);
}

void SourcePage::showJobField(const PackagingJob& job, JobField field)
{
    for (const PathPanel& path : pathPanels())
        if (showPathPanel(path, job, field))
            return;
    if (field == JobField::SourceIsIso)
        isoCheck->setChecked(job.sourceIsIso());
    else if (field == JobField::WorkDrive)
        selectDrive(job.workDrive());
}

// A drive the list does not hold yet is added to it.
void SourcePage::selectDrive(const std::string& drive)
{
    int i = drive.empty() ? -1 : indexOfPath(*driveCombo, drive);
    if (i < 0 && !drive.empty()) {
        addPathItem(*driveCombo, drive);
        i = driveCombo->count() - 1;
    }
    driveCombo->setCurrentIndex(i);
}

void SourcePage::setLabelTooltips()
{
    sourceSizeLabel->setToolTip("Total source size");
    freeSpaceLabel->setToolTip("Drive free space");
}

void SourcePage::connectControls()
{
    connect(browseButton, &QPushButton::clicked, this, [this] { chooseSource(*host_.ports().dialogs); });
    host_.job().subscribe([this](JobField field) {
        if (field == JobField::SourceIsIso)
            switchIsoMode();
    });
    connect(driveCombo, &QComboBox::currentIndexChanged, this, &SourcePage::changeWorkDrive);
}

void SourcePage::setJobEditable(bool editable)
{
    if (editable)
        editLock_.unlock();
    else
        editLock_.lock({browseButton, isoCheck, driveCombo});
}

std::vector<QWidget*> SourcePage::popupTargets() const
{
    return {sourceFrame, sourceCaptionLabel, sourcePanel, sourceSizeLabel, workDriveFrame, freeSpaceLabel};
}

std::vector<PathPanel> SourcePage::pathPanels() const
{
    return {{JobField::SourcePath, sourcePanel, &PackagingJob::sourcePath, &PackagingJob::setSourcePath}};
}

void SourcePage::showSourceSize()
{
    sourceSizeLabel->setText(QString::fromStdString(host_.state().source.sizeText));
}

void SourcePage::whileMeasuring(const std::function<void()>& measure)
{
    host_.state().source.sizeText = kCalculatingText;
    SourcePageMeasureView view(host_, sourceSizeLabel, browseButton);
    view.beginMeasuring();
    measure();
    view.endMeasuring();
}

void SourcePage::chooseSource(Dialogs& dialogs)
{
    SourcePageMeasureView view(host_, sourceSizeLabel, browseButton);
    const SourceChoice choice =
        ChooseSource(host_.job(), host_.state(), host_.places(), dialogs, *host_.ports().driveInfo, view);
    showSourceSize();
    if (choice.zipControlsEnabled) {
        emit zipControlsSwitched(*choice.zipControlsEnabled);
        if (!*choice.zipControlsEnabled)
            emit volumesOnlyChosen();
    }
    host_.applyOutcome(choice.outcome);
    if (choice.estimate)
        emit volumeEstimateChanged(QString::fromStdString(*choice.estimate));
}

void SourcePage::takeDroppedFolder(const std::string& folder)
{
    // A folder is no image: the box is cleared first, as the user would.
    host_.job().setSourceIsIso(false);
    DroppedFolder dropped(folder, *host_.ports().dialogs);
    chooseSource(dropped);
}

void SourcePage::remeasureSource()
{
    std::string estimate;
    whileMeasuring([this, &estimate] { estimate = RemeasureSource(host_.job(), host_.state(), host_.places()); });
    showSourceSize();
    emit volumeEstimateChanged(QString::fromStdString(estimate));
}

void SourcePage::showWorkDriveSpace(uint64_t freeBytes)
{
    freeSpaceLabel->setText(QString::fromStdString(ShowWorkDriveSpace(freeBytes)));
}

// The image box: the source and its size go, the volume size follows.
void SourcePage::switchIsoMode()
{
    PackagingJob& job = host_.job();
    const IsoSwitch change = SwitchIsoMode(job, host_.state());
    showSourceSize();
    emit volumeEstimateChanged(QString());
    job.setVolumeSize(change.volumeSize);
    if (change.zipControlsEnabled)
        emit zipControlsSwitched(*change.zipControlsEnabled);
}

// A drive with too little room sends the list back home.
void SourcePage::changeWorkDrive(int index)
{
    if (index < 0 || !host_.ports().driveInfo)
        return;
    const std::string home = host_.places().homeDir.string();
    const WorkDriveChange change = ChangeWorkDrive(host_.job(), pathOfItem(*driveCombo, index), home,
                                                   host_.state().source.sizeMB, *host_.ports().driveInfo);
    if (change.backToHome) {
        driveCombo->setCurrentIndex(indexOfPath(*driveCombo, home));
        return;
    }
    if (change.freeSpaceText)
        freeSpaceLabel->setText(QString::fromStdString(*change.freeSpaceText));
    if (change.warning)
        host_.ports().dialogs->message(*change.warning);
}

} // namespace zarvo
