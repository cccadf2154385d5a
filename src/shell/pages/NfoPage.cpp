#include "shell/pages/NfoPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "analysis/DriveSpace.h"
#include "extras/NfoPage.h"
#include "shell/Twips.h"
#include "shell/pages/PageControls.h"
#include "shell/pages/PageHost.h"

namespace zarvo {

NfoPage::NfoPage(PageHost& host, QWidget* parent)
    : QWidget(parent)
    , host_(host)
{
    makePage(this, "nfoPage", twipsPoint(1190, 580), 200);
    nfoFrame = makeFrame(this, "nfoFrame", QString(), QRect(0, 0, kPageWidth, 200));
    const FileRow row = makeFileRow(nfoFrame, "Nfo", "nfoCaptionLabel", "nfoPanel");
    nfoCaptionLabel = row.captionLabel;
    nfoPanel = row.panel;
    browseButton = row.browseButton;
    createButton = row.createButton;
    editButton = row.editButton;
    extraCaptionLabel = makeLabel(nfoFrame, "extraCaptionLabel", "Extra to add  (optional)", QRect(8, 82, 200, 14));
    extraPanel = makePanel(nfoFrame, "extraPanel", QRect(8, 98, 236, 20));
    fileOption = makeOption(nfoFrame, "fileOption", "&File", QRect(8, 126, 60, 18));
    directoryOption = makeOption(nfoFrame, "directoryOption", "&Directory", QRect(70, 126, 90, 18));
    extraBrowseButton = makeButton(nfoFrame, "extraBrowseButton", "B&rowse", QRect(172, 124, 72, 22));
    extraBrowseButton->setEnabled(false);
    firstZipOnlyCheck = makeCheck(nfoFrame, "firstZipOnlyCheck", "&In 1st zip only", QRect(8, 160, 160, 18));
}

void NfoPage::bind(PackagingJob& job)
{
    for (const PathPanel& path : pathPanels())
        connectPathPanel(path, job, this);
    connect(firstZipOnlyCheck, &QCheckBox::stateChanged, this,
            [&job](int state) { job.setExtraFirstZipOnly(checkBoxValue(static_cast<Qt::CheckState>(state))); });
    auto extraKindFromOptions = [this, &job] {
        job.setExtraKind(fileOption->isChecked()        ? ExtraKind::File
                         : directoryOption->isChecked() ? ExtraKind::Directory
                                                        : ExtraKind::Unset);
    };
    connect(fileOption, &QRadioButton::toggled, this, extraKindFromOptions);
    connect(directoryOption, &QRadioButton::toggled, this, extraKindFromOptions);
    job.subscribe([this, &job](JobField field) { showJobField(job, field); });
    for (JobField field : {JobField::NfoPath, JobField::ExtraFirstZipOnly, JobField::ExtraKind, JobField::ExtraPath})
        showJobField(job, field);
}

void NfoPage::showJobField(const PackagingJob& job, JobField field)
{
    for (const PathPanel& path : pathPanels())
        if (showPathPanel(path, job, field))
            return;
    if (field == JobField::ExtraFirstZipOnly)
        firstZipOnlyCheck->setCheckState(checkStateOf(job.extraFirstZipOnly()));
    else if (field == JobField::ExtraKind)
        showExtraKind(job.extraKind());
}

void NfoPage::showExtraKind(ExtraKind kind)
{
    switch (kind) {
    case ExtraKind::File:
        fileOption->setChecked(true);
        break;
    case ExtraKind::Directory:
        directoryOption->setChecked(true);
        break;
    case ExtraKind::Unset:
        clearOption(fileOption);
        clearOption(directoryOption);
        break;
    }
}

void NfoPage::connectControls()
{
    connect(browseButton, &QPushButton::clicked, this, &NfoPage::browseNfo);
    connect(createButton, &QPushButton::clicked, this, &NfoPage::createNfo);
    connect(editButton, &QPushButton::clicked, this, &NfoPage::editNfo);
    // The extra's Browse works once File or Directory is chosen.
    for (QRadioButton* option : {fileOption, directoryOption})
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                extraBrowseButton->setEnabled(true);
        });
    connect(extraBrowseButton, &QPushButton::clicked, this, &NfoPage::browseExtra);
}

void NfoPage::setJobEditable(bool editable)
{
    if (editable)
        editLock_.unlock();
    else
        editLock_.lock({browseButton, createButton, fileOption, directoryOption, extraBrowseButton, firstZipOnlyCheck});
}

void NfoPage::setZipControlsEnabled(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{createButton, browseButton, extraBrowseButton, editButton, this})
        w->setEnabled(enabled);
}

std::vector<QWidget*> NfoPage::popupTargets() const
{
    return {nfoFrame, nfoCaptionLabel, nfoPanel, extraCaptionLabel, extraPanel};
}

std::vector<PathPanel> NfoPage::pathPanels() const
{
    return {
        {JobField::NfoPath, nfoPanel, &PackagingJob::nfoPath, &PackagingJob::setNfoPath},
        {JobField::ExtraPath, extraPanel, &PackagingJob::extraPath, &PackagingJob::setExtraPath},
    };
}

void NfoPage::browseNfo()
{
    BrowseNfo(host_.job(), *host_.ports().dialogs);
}

void NfoPage::createNfo()
{
    host_.applyOutcome(CreateNfo(host_.job(), host_.places(), *host_.ports().dialogs, *host_.ports().launcher));
}

void NfoPage::editNfo()
{
    host_.applyOutcome(EditNfo(host_.job(), *host_.ports().launcher));
}

void NfoPage::browseExtra()
{
    // The extra folder dialog shows the same status line as every folder dialog.
    BrowseExtra(host_.job(), *host_.ports().dialogs, FolderStatusHandler(host_.state(), *host_.ports().driveInfo));
}

} // namespace zarvo
