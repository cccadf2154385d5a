// Every field of the job is held by one control: setting the field shows
// it in the control, and a change of the control sets the field. Both
// directions stop at an equal value, so a change goes round once. A text
// control sets its field only when it shows something else than the field
// holds: names are bytes, and the shown text of one that is no UTF-8 would
// name another file (ShownBytes.h).

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>

#include "shell/BevelPanel.h"
#include "shell/MainWindow.h"
#include "shell/RisingScrollBar.h"
#include "shell/ShownBytes.h"
#include "shell/pages/DizPage.h"
#include "shell/pages/NfoPage.h"
#include "shell/pages/SkipPage.h"
#include "shell/pages/SourcePage.h"
#include "shell/pages/ZipPage.h"

namespace zarvo {

namespace {

// The skip list ends every entry with CR LF; the box shows one per line.
QString skipListForDisplay(const std::string& list)
{
    return shownBytes(list).replace("\r\n", "\n");
}

std::string skipListFromDisplay(const QString& shown)
{
    if (shown.isEmpty())
        return {};
    QString text = shown;
    if (!text.endsWith('\n'))
        text += '\n';
    return text.replace("\n", "\r\n").toStdString();
}

void setLineText(QLineEdit* box, const std::string& value)
{
    if (!showsBytes(box->text(), value))
        box->setText(shownBytes(value));
}

// Clears an option without selecting its partner.
void clearOption(QRadioButton* option)
{
    if (!option->isChecked())
        return;
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}

// A check box's value: 0 unchecked, 1 checked, 2 greyed.
Qt::CheckState checkStateOf(int value)
{
    return value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

int checkBoxValue(Qt::CheckState state)
{
    return state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
}

struct PathPanel {
    JobField field;
    BevelPanel* panel;
    const std::string& (PackagingJob::*get)() const;
    void (PackagingJob::*set)(const std::string&);
};

const JobField kAllFields[] = {
    JobField::SourcePath, JobField::SkipList,   JobField::DizPath,     JobField::DizAutoNumber,
    JobField::DizColumn,  JobField::DizLine,    JobField::NfoPath,     JobField::ExtraFirstZipOnly,
    JobField::ExtraKind,  JobField::ExtraPath,  JobField::ZipFolder,   JobField::ArchiveNameLimit,
    JobField::ArchiveName, JobField::VolumeSize, JobField::Compression, JobField::ZipExtra,
    JobField::SourceIsIso, JobField::WrapInZips, JobField::Archiver,   JobField::WorkDrive,
};

// The panels that show a path of the job.
std::vector<PathPanel> pathPanelsOf(const MainWindow& window)
{
    return {
        {JobField::SourcePath, window.sourcePage->sourcePanel, &PackagingJob::sourcePath, &PackagingJob::setSourcePath},
        {JobField::DizPath, window.dizPage->dizPanel, &PackagingJob::dizPath, &PackagingJob::setDizPath},
        {JobField::NfoPath, window.nfoPage->nfoPanel, &PackagingJob::nfoPath, &PackagingJob::setNfoPath},
        {JobField::ExtraPath, window.nfoPage->extraPanel, &PackagingJob::extraPath, &PackagingJob::setExtraPath},
        {JobField::ZipFolder, window.zipPage->zipFolderPanel, &PackagingJob::zipFolder, &PackagingJob::setZipFolder},
    };
}

} // namespace

void MainWindow::bindJob()
{
    for (const PathPanel& p : pathPanelsOf(*this)) {
        connect(p.panel, &BevelPanel::textChanged, this,
                [this, get = p.get, set = p.set](const QString& t) {
                    if (!showsBytes(t, (job_.*get)()))
                        (job_.*set)(t.toStdString());
                });
    }
    auto* skip = skipPage->skipListEdit;
    connect(skip, &QPlainTextEdit::textChanged, this, [this, skip] {
        const QString shown = skip->toPlainText();
        if (shown != skipListForDisplay(job_.skipList()))
            job_.setSkipList(skipListFromDisplay(shown));
    });
    connect(dizPage->numberingOption, &QRadioButton::toggled, this,
            [this](bool on) { job_.setDizAutoNumber(on); });
    connect(dizPage->columnEdit, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!showsBytes(t, job_.dizColumn()))
            job_.setDizColumn(t.toStdString());
    });
    connect(dizPage->lineEdit, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!showsBytes(t, job_.dizLine()))
            job_.setDizLine(t.toStdString());
    });
    connect(nfoPage->firstZipOnlyCheck, &QCheckBox::stateChanged, this,
            [this](int state) { job_.setExtraFirstZipOnly(checkBoxValue(static_cast<Qt::CheckState>(state))); });
    auto* extraFile = nfoPage->fileOption;
    auto* extraDir = nfoPage->directoryOption;
    auto extraKindFromOptions = [this, extraFile, extraDir] {
        job_.setExtraKind(extraFile->isChecked()  ? ExtraKind::File
                          : extraDir->isChecked() ? ExtraKind::Directory
                                                  : ExtraKind::Unset);
    };
    connect(extraFile, &QRadioButton::toggled, this, extraKindFromOptions);
    connect(extraDir, &QRadioButton::toggled, this, extraKindFromOptions);
    connect(zipPage->archiveNameEdit, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!showsBytes(t, job_.archiveName()))
            job_.setArchiveName(t.toStdString());
    });
    connect(zipPage->sizeBar, &QScrollBar::valueChanged, this,
            [this](int v) { job_.setVolumeSize(v); });
    connect(zipPage->compressionCombo, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            job_.setCompression(i);
    });
    connect(zipPage->maxZipCompressionCheck, &QCheckBox::toggled, this, [this](bool on) { job_.setZipExtra(on); });
    connect(sourcePage->isoCheck, &QCheckBox::toggled, this, [this](bool on) { job_.setSourceIsIso(on); });
    connect(zipPage->aceOption, &QRadioButton::toggled, this,
            [this](bool on) { job_.setArchiver(on ? Archiver::Ace : Archiver::Rar); });
    auto* drives = sourcePage->driveCombo;
    connect(drives, &QComboBox::currentIndexChanged, this, [this, drives](int i) {
        if (i >= 0)
            job_.setWorkDrive(pathOfItem(*drives, i));
    });

    jobListener_ = job_.subscribe([this](JobField f) { showJobField(f); });
    for (JobField f : kAllFields)
        showJobField(f);
}

// The path as it is used: during a run the run's, whatever the panel shows
// meanwhile.
QString MainWindow::pathPanelTooltip(const QWidget* panel) const
{
    const PackagingJob& job = jobOfRun();
    for (const PathPanel& p : pathPanelsOf(*this))
        if (p.panel == panel)
            return shownBytes(job.resolved((job.*p.get)()));
    return {};
}

void MainWindow::showJobField(JobField field)
{
    for (const PathPanel& p : pathPanelsOf(*this))
        if (p.field == field) {
            p.panel->setText(shownBytes((job_.*p.get)()));
            return;
        }

    switch (field) {
    case JobField::SkipList: {
        auto* box = skipPage->skipListEdit;
        const QString shown = skipListForDisplay(job_.skipList());
        if (box->toPlainText() != shown)
            box->setPlainText(shown);
        break;
    }
    case JobField::DizAutoNumber:
        if (job_.dizAutoNumber())
            dizPage->numberingOption->setChecked(true);
        else
            clearOption(dizPage->numberingOption);
        break;
    case JobField::DizColumn: setLineText(dizPage->columnEdit, job_.dizColumn()); break;
    case JobField::DizLine: setLineText(dizPage->lineEdit, job_.dizLine()); break;
    case JobField::ExtraFirstZipOnly:
        nfoPage->firstZipOnlyCheck->setCheckState(checkStateOf(job_.extraFirstZipOnly()));
        break;
    case JobField::ExtraKind:
        switch (job_.extraKind()) {
        case ExtraKind::File: nfoPage->fileOption->setChecked(true); break;
        case ExtraKind::Directory: nfoPage->directoryOption->setChecked(true); break;
        case ExtraKind::Unset:
            clearOption(nfoPage->fileOption);
            clearOption(nfoPage->directoryOption);
            break;
        }
        break;
    case JobField::ArchiveNameLimit: zipPage->archiveNameEdit->setMaxLength(job_.archiveNameLimit()); break;
    case JobField::ArchiveName: setLineText(zipPage->archiveNameEdit, job_.archiveName()); break;
    case JobField::VolumeSize: zipPage->sizeBar->setValue(job_.volumeSize()); break;
    case JobField::Compression: zipPage->compressionCombo->setCurrentIndex(job_.compression()); break;
    case JobField::ZipExtra: zipPage->maxZipCompressionCheck->setChecked(job_.zipExtra()); break;
    case JobField::SourceIsIso: sourcePage->isoCheck->setChecked(job_.sourceIsIso()); break;
    case JobField::Archiver:
        (job_.archiver() == Archiver::Rar ? zipPage->rarOption : zipPage->aceOption)->setChecked(true);
        break;
    case JobField::WorkDrive: {
        auto* drives = sourcePage->driveCombo;
        const std::string& drive = job_.workDrive();
        int i = drive.empty() ? -1 : indexOfPath(*drives, drive);
        if (i < 0 && !drive.empty()) {
            addPathItem(*drives, drive);
            i = drives->count() - 1;
        }
        drives->setCurrentIndex(i);
        break;
    }
    case JobField::WrapInZips: // no control: the answer to "Save as Zip's?"
    default: break;
    }
}

} // namespace zarvo
