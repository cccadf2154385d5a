#include "shell/pages/ZipPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "analysis/DriveSpace.h"
#include "analysis/VolumeEstimate.h"
#include "shell/RisingScrollBar.h"
#include "shell/Twips.h"
#include "shell/pages/PageControls.h"
#include "shell/pages/PageHost.h"

namespace zarvo {

ZipPage::ZipPage(PageHost& host, QWidget* parent)
    : QWidget(parent)
    , host_(host)
{
    makePage(this, "zipPage", twipsPoint(1190, 680), 195);
    zipFrame = makeFrame(this, "zipFrame", QString(), QRect(0, 0, kPageWidth, 195));
    zipFolderCaptionLabel = makeLabel(zipFrame, "zipFolderCaptionLabel", "Zip storage", QRect(8, 4, 200, 14));
    zipFolderPanel = makePathPanel(zipFrame, "zipFolderPanel", QRect(8, 19, 236, 20));
    browseButton = makeButton(zipFrame, "browseButton", "&Browse", QRect(8, 44, 64, 22));
    freeSpaceLabel = makeLabel(zipFrame, "freeSpaceLabel", "Free space: ", QRect(80, 44, 164, 22));

    sizeCaptionLabel = makeLabel(zipFrame, "sizeCaptionLabel", "Archive size", QRect(8, 74, 90, 14));
    sizeBar = named(new RisingScrollBar(zipFrame), "sizeBar", QRect(8, 90, 16, 48));
    sizeBar->setRange(0, PackagingJob::kMaxVolumeSize);
    sizeBar->setSingleStep(1);
    sizeBar->setPageStep(10);
    sizePanel = makePanel(zipFrame, "sizePanel", QRect(28, 90, 66, 20));
    sizePanel->setText("1.44 M");
    estimateLabel = makeLabel(zipFrame, "estimateLabel", QString(), QRect(28, 116, 80, 20));
    estimateLabel->setToolTip("Calculated Rar's if no compression");

    archiveNameCaptionLabel = makeLabel(zipFrame, "archiveNameCaptionLabel", "Filename", QRect(112, 74, 70, 14));
    archiveNameEdit = makeLineEdit(zipFrame, "archiveNameEdit", QRect(112, 90, 70, 20));
    archiveNameEdit->setMaxLength(PackagingJob::kDefaultNameLimit);
    // One group of the frame: choosing one clears the other.
    rarOption = makeOption(zipFrame, "rarOption", "&Rar", QRect(190, 84, 56, 18));
    rarOption->setChecked(true);
    aceOption = makeOption(zipFrame, "aceOption", "&Ace", QRect(190, 104, 56, 18));

    compressionCaptionLabel = makeLabel(zipFrame, "compressionCaptionLabel", "Compression", QRect(112, 120, 90, 14));
    compressionCombo = named(new QComboBox(zipFrame), "compressionCombo", QRect(112, 136, 100, 22));
    compressionCombo->addItems({"Store", "Fastest", "Fast", "Normal", "Good", "Maximum"});
    compressionCombo->setCurrentIndex(3);
    maxZipCompressionCheck = makeCheck(zipFrame, "maxZipCompressionCheck", "Zip E&xtra", QRect(8, 166, 110, 18));
}

void ZipPage::bind(PackagingJob& job)
{
    for (const PathPanel& path : pathPanels())
        connectPathPanel(path, job, this);
    connectLineEdit(archiveNameEdit, job, &PackagingJob::archiveName, &PackagingJob::setArchiveName, this);
    connect(sizeBar, &QScrollBar::valueChanged, this, [&job](int v) { job.setVolumeSize(v); });
    connect(compressionCombo, &QComboBox::currentIndexChanged, this, [&job](int i) {
        if (i >= 0)
            job.setCompression(i);
    });
    connect(maxZipCompressionCheck, &QCheckBox::toggled, this, [&job](bool on) { job.setZipExtra(on); });
    connect(aceOption, &QRadioButton::toggled, this,
            [&job](bool on) { job.setArchiver(on ? Archiver::Ace : Archiver::Rar); });
    job.subscribe([this, &job](JobField field) { showJobField(job, field); });
    for (JobField field : {JobField::ZipFolder, JobField::ArchiveNameLimit, JobField::ArchiveName, JobField::VolumeSize,
                           JobField::Compression, JobField::ZipExtra, JobField::Archiver})
        showJobField(job, field);
}

void ZipPage::showJobField(const PackagingJob& job, JobField field)
{
    for (const PathPanel& path : pathPanels())
        if (showPathPanel(path, job, field))
            return;
    switch (field) {
    case JobField::ArchiveNameLimit:
        archiveNameEdit->setMaxLength(job.archiveNameLimit());
        break;
    case JobField::ArchiveName:
        setLineText(archiveNameEdit, job.archiveName());
        break;
    case JobField::VolumeSize:
        sizeBar->setValue(job.volumeSize());
        break;
    case JobField::Compression:
        compressionCombo->setCurrentIndex(job.compression());
        break;
    case JobField::ZipExtra:
        maxZipCompressionCheck->setChecked(job.zipExtra());
        break;
    case JobField::Archiver:
        (job.archiver() == Archiver::Rar ? rarOption : aceOption)->setChecked(true);
        break;
    default:
        break;
    }
}

void ZipPage::connectControls()
{
    host_.job().subscribe([this](JobField field) {
        if (field == JobField::VolumeSize)
            showVolumeSize();
    });
    connect(browseButton, &QPushButton::clicked, this, &ZipPage::browseZipFolder);
    // A name wider than the box can be read in its tooltip.
    connect(archiveNameEdit, &QLineEdit::textChanged, archiveNameEdit,
            [this](const QString& text) { archiveNameEdit->setToolTip(text); });
}

void ZipPage::setJobEditable(bool editable)
{
    if (editable)
        editLock_.unlock();
    else
        editLock_.lock(
            {browseButton, sizeBar, archiveNameEdit, rarOption, aceOption, compressionCombo, maxZipCompressionCheck});
}

void ZipPage::setZipControlsEnabled(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{browseButton, maxZipCompressionCheck})
        w->setEnabled(enabled);
}

std::vector<QWidget*> ZipPage::popupTargets() const
{
    return {zipFrame,  zipFolderCaptionLabel,  zipFolderPanel, freeSpaceLabel, sizeCaptionLabel,
            sizePanel, archiveNameCaptionLabel};
}

std::vector<PathPanel> ZipPage::pathPanels() const
{
    return {{JobField::ZipFolder, zipFolderPanel, &PackagingJob::zipFolder, &PackagingJob::setZipFolder}};
}

void ZipPage::focus(Focus focus)
{
    if (focus == Focus::ArchiveName)
        archiveNameEdit->setFocus(Qt::OtherFocusReason);
}

void ZipPage::showVolumeSize()
{
    const VolumeSizeView view = ReactToVolumeSize(host_.job(), host_.state());
    sizePanel->setText(QString::fromStdString(view.sizePanel));
    estimateLabel->setText(QString::fromStdString(view.estimate));
}

void ZipPage::showVolumeEstimate(const QString& estimate)
{
    estimateLabel->setText(estimate);
}

void ZipPage::browseZipFolder()
{
    const ZipFolderChoice choice =
        ChooseZipFolder(host_.job(), host_.state(), *host_.ports().dialogs, *host_.ports().driveInfo);
    if (choice.freeSpaceText)
        freeSpaceLabel->setText(QString::fromStdString(*choice.freeSpaceText));
    host_.applyOutcome(choice.outcome);
}

void ZipPage::showZipFolderSpace()
{
    const std::string folder = host_.job().resolved(host_.job().zipFolder());
    if (folder.empty() || !host_.ports().driveInfo)
        return;
    freeSpaceLabel->setText(QString::fromStdString(ShowZipFolderSpace(host_.ports().driveInfo->freeBytes(folder))));
}

} // namespace zarvo
