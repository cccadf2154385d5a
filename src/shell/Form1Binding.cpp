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

#include "shell/Form1.h"
#include "shell/SSPanel.h"
#include "shell/ShownBytes.h"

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
    const char* panel;
    const std::string& (PackagingJob::*get)() const;
    void (PackagingJob::*set)(const std::string&);
};

const PathPanel kPathPanels[] = {
    {JobField::SourcePath, "SSPanel8", &PackagingJob::sourcePath, &PackagingJob::setSourcePath},
    {JobField::DizPath, "SSPanel2", &PackagingJob::dizPath, &PackagingJob::setDizPath},
    {JobField::NfoPath, "SSPanel3", &PackagingJob::nfoPath, &PackagingJob::setNfoPath},
    {JobField::ExtraPath, "SSPanel4", &PackagingJob::extraPath, &PackagingJob::setExtraPath},
    {JobField::ZipFolder, "SSPanel5", &PackagingJob::zipFolder, &PackagingJob::setZipFolder},
};

const JobField kAllFields[] = {
    JobField::SourcePath, JobField::SkipList,   JobField::DizPath,     JobField::DizAutoNumber,
    JobField::DizColumn,  JobField::DizLine,    JobField::NfoPath,     JobField::ExtraFirstZipOnly,
    JobField::ExtraKind,  JobField::ExtraPath,  JobField::ZipFolder,   JobField::ArchiveNameLimit,
    JobField::ArchiveName, JobField::VolumeSize, JobField::Compression, JobField::ZipExtra,
    JobField::SourceIsIso, JobField::WrapInZips, JobField::Archiver,   JobField::WorkDrive,
};

} // namespace

void Form1::bindJob()
{
    for (const PathPanel& p : kPathPanels) {
        connect(control<SSPanel>(p.panel), &SSPanel::textChanged, this,
                [this, get = p.get, set = p.set](const QString& t) {
                    if (!showsBytes(t, (job_.*get)()))
                        (job_.*set)(t.toStdString());
                });
    }
    auto* skip = control<QPlainTextEdit>("Text1");
    connect(skip, &QPlainTextEdit::textChanged, this, [this, skip] {
        const QString shown = skip->toPlainText();
        if (shown != skipListForDisplay(job_.skipList()))
            job_.setSkipList(skipListFromDisplay(shown));
    });
    connect(control<QRadioButton>("Option3"), &QRadioButton::toggled, this,
            [this](bool on) { job_.setDizAutoNumber(on); });
    connect(control<QLineEdit>("Text2"), &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!showsBytes(t, job_.dizColumn()))
            job_.setDizColumn(t.toStdString());
    });
    connect(control<QLineEdit>("Text6"), &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!showsBytes(t, job_.dizLine()))
            job_.setDizLine(t.toStdString());
    });
    connect(control<QCheckBox>("Check1"), &QCheckBox::stateChanged, this,
            [this](int state) { job_.setExtraFirstZipOnly(checkBoxValue(static_cast<Qt::CheckState>(state))); });
    auto* extraFile = control<QRadioButton>("Option2");
    auto* extraDir = control<QRadioButton>("Option4");
    auto extraKindFromOptions = [this, extraFile, extraDir] {
        job_.setExtraKind(extraFile->isChecked()  ? ExtraKind::File
                          : extraDir->isChecked() ? ExtraKind::Directory
                                                  : ExtraKind::Unset);
    };
    connect(extraFile, &QRadioButton::toggled, this, extraKindFromOptions);
    connect(extraDir, &QRadioButton::toggled, this, extraKindFromOptions);
    connect(control<QLineEdit>("Text3"), &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!showsBytes(t, job_.archiveName()))
            job_.setArchiveName(t.toStdString());
    });
    connect(control<QScrollBar>("VScroll1"), &QScrollBar::valueChanged, this,
            [this](int v) { job_.setVolumeSize(v); });
    connect(control<QComboBox>("Combo1"), &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            job_.setCompression(i);
    });
    connect(control<QCheckBox>("SSCheck2"), &QCheckBox::toggled, this, [this](bool on) { job_.setZipExtra(on); });
    connect(control<QCheckBox>("Check2"), &QCheckBox::toggled, this, [this](bool on) { job_.setSourceIsIso(on); });
    connect(control<QRadioButton>("Option8"), &QRadioButton::toggled, this,
            [this](bool on) { job_.setArchiver(on ? Archiver::Ace : Archiver::Rar); });
    auto* drives = control<QComboBox>("Drive1");
    connect(drives, &QComboBox::currentIndexChanged, this, [this, drives](int i) {
        if (i >= 0)
            job_.setWorkDrive(pathOfItem(*drives, i));
    });

    jobListener_ = job_.subscribe([this](JobField f) { showJobField(f); });
    for (JobField f : kAllFields)
        showJobField(f);
}

void Form1::showJobField(JobField field)
{
    for (const PathPanel& p : kPathPanels)
        if (p.field == field) {
            control<SSPanel>(p.panel)->setText(shownBytes((job_.*p.get)()));
            return;
        }

    switch (field) {
    case JobField::SkipList: {
        auto* box = control<QPlainTextEdit>("Text1");
        const QString shown = skipListForDisplay(job_.skipList());
        if (box->toPlainText() != shown)
            box->setPlainText(shown);
        break;
    }
    case JobField::DizAutoNumber:
        if (job_.dizAutoNumber())
            control<QRadioButton>("Option3")->setChecked(true);
        else
            clearOption(control<QRadioButton>("Option3"));
        break;
    case JobField::DizColumn: setLineText(control<QLineEdit>("Text2"), job_.dizColumn()); break;
    case JobField::DizLine: setLineText(control<QLineEdit>("Text6"), job_.dizLine()); break;
    case JobField::ExtraFirstZipOnly:
        control<QCheckBox>("Check1")->setCheckState(checkStateOf(job_.extraFirstZipOnly()));
        break;
    case JobField::ExtraKind:
        switch (job_.extraKind()) {
        case ExtraKind::File: control<QRadioButton>("Option2")->setChecked(true); break;
        case ExtraKind::Directory: control<QRadioButton>("Option4")->setChecked(true); break;
        case ExtraKind::Unset:
            clearOption(control<QRadioButton>("Option2"));
            clearOption(control<QRadioButton>("Option4"));
            break;
        }
        break;
    case JobField::ArchiveNameLimit: control<QLineEdit>("Text3")->setMaxLength(job_.archiveNameLimit()); break;
    case JobField::ArchiveName: setLineText(control<QLineEdit>("Text3"), job_.archiveName()); break;
    case JobField::VolumeSize: control<QScrollBar>("VScroll1")->setValue(job_.volumeSize()); break;
    case JobField::Compression: control<QComboBox>("Combo1")->setCurrentIndex(job_.compression()); break;
    case JobField::ZipExtra: control<QCheckBox>("SSCheck2")->setChecked(job_.zipExtra()); break;
    case JobField::SourceIsIso: control<QCheckBox>("Check2")->setChecked(job_.sourceIsIso()); break;
    case JobField::Archiver:
        control<QRadioButton>(job_.archiver() == Archiver::Rar ? "Option7" : "Option8")->setChecked(true);
        break;
    case JobField::WorkDrive: {
        auto* drives = control<QComboBox>("Drive1");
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
