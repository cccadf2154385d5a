#include "shell/pages/ProgressPage.h"

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "shell/Twips.h"
#include "shell/pages/HintLabel.h"
#include "shell/pages/PageControls.h"

namespace zarvo {

namespace {

const QRect kHintPlace(8, 125, 236, 44);
const QRect kHintPlaceAboveButtons(8, 98, 236, 42);

} // namespace

ProgressPage::ProgressPage(QWidget* parent)
    : QWidget(parent)
{
    makePage(this, "progressPage", twipsPoint(1190, 580), 200);
    progressFrame = makeFrame(this, "progressFrame", QString(), QRect(0, 0, kPageWidth, 200));
    zipNameLabel = makeLabel(progressFrame, "zipNameLabel", QString(), QRect(8, 10, 236, 18), Qt::AlignCenter);
    zipCountLabel = makeLabel(progressFrame, "zipCountLabel", QString(), QRect(8, 32, 80, 18));
    paceLabel =
        makeLabel(progressFrame, "paceLabel", QString(), QRect(88, 32, 156, 18), Qt::AlignRight | Qt::AlignVCenter);
    QFont paceFont = paceLabel->font();
    paceFont.setPixelSize(9);
    paceLabel->setFont(paceFont);
    // In the zip name's place, which the end empties.
    folderLabel = makePathPanel(progressFrame, "folderLabel", QRect(8, 10, 236, 18));
    folderLabel->setFrameShape(QFrame::NoFrame);
    folderLabel->setAlignment(Qt::AlignCenter);
    currentFileLabel = makeLabel(progressFrame, "currentFileLabel", QString(), QRect(8, 54, 236, 40), Qt::AlignCenter);
    currentFileLabel->setWordWrap(true);
    progressBarPanel = makePanel(progressFrame, "progressBarPanel", QRect(8, 100, 236, 24));
    progressBar = named(new QProgressBar(progressBarPanel), "progressBar", QRect(3, 3, 230, 18));
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setTextVisible(false);
    // Room for a reason of two or three lines and where the volumes are.
    hintLabel = named(new HintLabel(progressFrame), "hintLabel", kHintPlace);
    hintLabel->setAlignment(Qt::AlignCenter);
    QFont hintFont = hintLabel->font();
    hintFont.setPixelSize(9);
    hintLabel->setFont(hintFont);
    abortButton = makeButton(progressFrame, "abortButton", "&Abort", QRect(8, 170, 76, 26));
    openFolderButton = makeButton(progressFrame, "openFolderButton", "&Open folder", QRect(88, 170, 76, 26));
    openFolderButton->hide();
    exitButton = makeButton(progressFrame, "exitButton", "E&xit", QRect(168, 170, 76, 26));
    finishButton = makeButton(progressFrame, "finishButton", "F&inish release", QRect(8, 142, 116, 24));
    deleteVolumesButton = makeButton(progressFrame, "deleteVolumesButton", "&Delete volumes", QRect(128, 142, 116, 24));
    finishButton->hide();
    deleteVolumesButton->hide();

    connect(abortButton, &QPushButton::clicked, this, &ProgressPage::abortRequested);
    connect(exitButton, &QPushButton::clicked, this, &ProgressPage::exitRequested);
    connect(openFolderButton, &QPushButton::clicked, this, &ProgressPage::openFolderRequested);
    connect(finishButton, &QPushButton::clicked, this, &ProgressPage::finishRequested);
    connect(deleteVolumesButton, &QPushButton::clicked, this, &ProgressPage::deleteVolumesRequested);
}

std::vector<QWidget*> ProgressPage::popupTargets() const
{
    return {progressFrame, zipNameLabel, zipCountLabel, currentFileLabel};
}

void ProgressPage::showCurrentFile(const QString& text)
{
    currentFileLabel->setText(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

void ProgressPage::showHint(const QString& hint)
{
    hintLabel->setText(hint);
    currentFileLabel->setToolTip(hint);
}

void ProgressPage::showProgress(int value)
{
    // The bar would paint itself at once on every step, many times per zip;
    // with its updates held it is painted when the window's events next run.
    progressBar->setUpdatesEnabled(false);
    progressBar->setValue(value);
    progressBar->setUpdatesEnabled(true);
}

int ProgressPage::progress() const
{
    return progressBar->value();
}

void ProgressPage::showZipName(const QString& name)
{
    zipNameLabel->setText(name);
}

void ProgressPage::showZipCount(const QString& count)
{
    zipCountLabel->setText(count);
}

void ProgressPage::showPace(const QString& pace)
{
    paceLabel->setText(pace);
}

void ProgressPage::showRunStart()
{
    showRunEnd(QString());
    abortButton->setEnabled(true);
}

void ProgressPage::showRunEnd(const QString& folder, bool finishable)
{
    // A long path is shown by its ends; the tooltip has it whole.
    folderLabel->setText(folder);
    folderLabel->setToolTip(folder);
    openFolderButton->setVisible(!folder.isEmpty());
    abortButton->setEnabled(false);
    // The bar of a run that stopped says nothing: the hint takes its place,
    // the buttons the hint's.
    const bool offered = finishable && !folder.isEmpty();
    progressBarPanel->setVisible(!offered);
    hintLabel->setGeometry(offered ? kHintPlaceAboveButtons : kHintPlace);
    finishButton->setVisible(offered);
    deleteVolumesButton->setVisible(offered);
}

} // namespace zarvo
