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

std::vector<QWidget*> NfoPage::popupTargets() const
{
    return {nfoFrame, nfoCaptionLabel, nfoPanel, extraCaptionLabel, extraPanel};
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
