#include "shell/pages/DizPage.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "extras/DizPage.h"
#include "shell/Twips.h"
#include "shell/pages/PageControls.h"
#include "shell/pages/PageHost.h"

namespace zarvo {

namespace {

void paintBoxes(std::initializer_list<QLineEdit*> boxes, const QColor& colour)
{
    for (QLineEdit* box : boxes) {
        QPalette p = box->palette();
        p.setColor(QPalette::Base, colour);
        box->setPalette(p);
    }
}

} // namespace

DizPage::DizPage(PageHost& host, QWidget* parent)
    : QWidget(parent)
    , host_(host)
{
    makePage(this, "dizPage", twipsPoint(1190, 580), 200);
    dizFrame = makeFrame(this, "dizFrame", QString(), QRect(0, 0, kPageWidth, 200));
    const FileRow row = makeFileRow(dizFrame, "File_id.diz", "dizCaptionLabel", "dizPanel");
    dizCaptionLabel = row.captionLabel;
    dizPanel = row.panel;
    browseButton = row.browseButton;
    createButton = row.createButton;
    editButton = row.editButton;
    numberingCaptionLabel = makeLabel(dizFrame, "numberingCaptionLabel", "Auto numbering", QRect(8, 82, 200, 14));
    noNumberingOption = makeOption(dizFrame, "noNumberingOption", "&None", QRect(8, 100, 120, 18));
    noNumberingOption->setChecked(true);
    numberingOption = makeOption(dizFrame, "numberingOption", "S&ubsitute at column", QRect(8, 122, 130, 18));
    columnEdit = makeLineEdit(dizFrame, "columnEdit", QRect(140, 121, 34, 20));
    lineCaptionLabel = makeLabel(dizFrame, "lineCaptionLabel", "Line -", QRect(178, 121, 30, 20));
    lineEdit = makeLineEdit(dizFrame, "lineEdit", QRect(210, 121, 34, 20));
    for (QLineEdit* box : {columnEdit, lineEdit}) {
        box->setAlignment(Qt::AlignCenter);
        paintBoxes({box}, box->palette().color(QPalette::Button));
    }
    testButton = makeButton(dizFrame, "testButton", "&Test", QRect(90, 158, 72, 24));
    testButton->setEnabled(false);
}

void DizPage::bind(PackagingJob& job)
{
    for (const PathPanel& path : pathPanels())
        connectPathPanel(path, job, this);
    connect(numberingOption, &QRadioButton::toggled, this, [&job](bool on) { job.setDizAutoNumber(on); });
    connectLineEdit(columnEdit, job, &PackagingJob::dizColumn, &PackagingJob::setDizColumn, this);
    connectLineEdit(lineEdit, job, &PackagingJob::dizLine, &PackagingJob::setDizLine, this);
    job.subscribe([this, &job](JobField field) { showJobField(job, field); });
    for (JobField field : {JobField::DizPath, JobField::DizAutoNumber, JobField::DizColumn, JobField::DizLine})
        showJobField(job, field);
}

void DizPage::showJobField(const PackagingJob& job, JobField field)
{
    for (const PathPanel& path : pathPanels())
        if (showPathPanel(path, job, field))
            return;
    switch (field) {
    case JobField::DizAutoNumber:
        if (job.dizAutoNumber())
            numberingOption->setChecked(true);
        else
            clearOption(numberingOption);
        break;
    case JobField::DizColumn:
        setLineText(columnEdit, job.dizColumn());
        break;
    case JobField::DizLine:
        setLineText(lineEdit, job.dizLine());
        break;
    default:
        break;
    }
}

void DizPage::connectControls()
{
    connect(browseButton, &QPushButton::clicked, this, &DizPage::browseDiz);
    connect(createButton, &QPushButton::clicked, this, &DizPage::createDiz);
    connect(editButton, &QPushButton::clicked, this, &DizPage::editDiz);
    connect(testButton, &QPushButton::clicked, this, &DizPage::testNumbering);
    connect(numberingOption, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            turnNumberingOn();
    });
    connect(noNumberingOption, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            turnNumberingOff();
    });
}

void DizPage::setJobEditable(bool editable)
{
    if (editable)
        editLock_.unlock();
    else
        editLock_.lock(
            {browseButton, createButton, noNumberingOption, numberingOption, columnEdit, lineEdit, testButton});
}

void DizPage::setZipControlsEnabled(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{createButton, editButton, browseButton, this})
        w->setEnabled(enabled);
}

std::vector<QWidget*> DizPage::popupTargets() const
{
    return {dizFrame, dizCaptionLabel, dizPanel, numberingCaptionLabel, lineCaptionLabel};
}

std::vector<PathPanel> DizPage::pathPanels() const
{
    return {{JobField::DizPath, dizPanel, &PackagingJob::dizPath, &PackagingJob::setDizPath}};
}

void DizPage::chooseNoNumbering()
{
    noNumberingOption->setChecked(true);
}

void DizPage::focus(Focus focus)
{
    QLineEdit* box = focus == Focus::DizColumn ? columnEdit : focus == Focus::DizLine ? lineEdit : nullptr;
    if (box)
        box->setFocus(Qt::OtherFocusReason);
}

void DizPage::browseDiz()
{
    host_.applyOutcome(BrowseDiz(host_.job(), host_.places(), *host_.ports().dialogs));
}

void DizPage::createDiz()
{
    host_.applyOutcome(CreateDiz(host_.job(), host_.places(), *host_.ports().dialogs, *host_.ports().launcher));
}

void DizPage::editDiz()
{
    host_.applyOutcome(EditDiz(host_.job(), *host_.ports().launcher));
}

void DizPage::testNumbering()
{
    host_.applyOutcome(TestDizButton(host_.job(), host_.state(), host_.places(), *host_.ports().launcher));
}

void DizPage::turnNumberingOn()
{
    paintBoxes({columnEdit, lineEdit}, QApplication::palette().color(QPalette::Base));
    testButton->setEnabled(true);
}

void DizPage::turnNumberingOff()
{
    host_.job().setDizColumn("");
    host_.job().setDizLine("");
    paintBoxes({columnEdit, lineEdit}, QApplication::palette().color(QPalette::Button));
    testButton->setEnabled(false);
}

} // namespace zarvo
