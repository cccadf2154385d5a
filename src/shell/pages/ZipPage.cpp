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
    zipFolderPanel = makePanel(zipFrame, "zipFolderPanel", QRect(8, 19, 236, 20));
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
        editLock_.lock({browseButton, sizeBar, archiveNameEdit, rarOption, aceOption, compressionCombo,
                        maxZipCompressionCheck});
}

std::vector<QWidget*> ZipPage::popupTargets() const
{
    return {zipFrame, zipFolderCaptionLabel, zipFolderPanel, freeSpaceLabel, sizeCaptionLabel, sizePanel,
            archiveNameCaptionLabel};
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
