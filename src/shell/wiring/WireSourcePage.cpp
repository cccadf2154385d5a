// Reactions of Command2, Check2, Drive1, Label9/Label13.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "analysis/DriveSpace.h"
#include "analysis/SourceMeasure.h"
#include "shell/Form1.h"
#include "shell/ShownBytes.h"

namespace zarvo {

namespace {

// Everything that only serves the zips: off while an image is made into
// volumes only.
const char* const kZipOnlyControls[] = {
    "Command1", "Command4", "Command5", "Command6",  "Command7", "Command8", "Command9",
    "Command10", "Command11", "Command14", "Picture2", "Picture4", "Picture5", "SSCheck2",
};

// While a folder is measured: the size label says so, the browse button and
// the list bar are off and the pointer is the hourglass.
class SourcePageMeasureView : public MeasureView {
public:
    explicit SourcePageMeasureView(Form1& window) : window_(window) {}

    void beginMeasuring() override
    {
        window_.control<QLabel>("Label9")->setText(QString::fromStdString(window_.state().sourceSizeText));
        setBusy(true);
        window_.processEvents();
    }
    void endMeasuring() override { setBusy(false); }

private:
    void setBusy(bool busy)
    {
        window_.control<QPushButton>("Command2")->setEnabled(!busy);
        window_.setListBarEnabled(!busy);
        window_.setBusyPointer(busy);
    }
    Form1& window_;
};

void enableZipControls(const Form1& window, bool on)
{
    for (const char* name : kZipOnlyControls)
        if (auto* w = window.control<QWidget>(name))
            w->setEnabled(on);
}

// A dropped folder answers the folder dialog that Browse opens; every other
// dialog is the window's own.
class DroppedFolder : public Dialogs {
public:
    DroppedFolder(std::string folder, Dialogs& dialogs) : folder_(std::move(folder)), dialogs_(dialogs) {}

    std::optional<std::string> showOpen(const FileDialogRequest& r) override { return dialogs_.showOpen(r); }
    std::optional<std::string> showSave(const FileDialogRequest& r) override { return dialogs_.showSave(r); }
    std::optional<std::string> browseFolder(const FolderDialogRequest&) override { return folder_; }
    Button message(const Message& m) override { return dialogs_.message(m); }

private:
    std::string folder_;
    Dialogs& dialogs_;
};

} // namespace

void Form1::whileMeasuring(const std::function<void()>& measure)
{
    state_.sourceSizeText = kCalculatingText;
    SourcePageMeasureView view(*this);
    view.beginMeasuring();
    measure();
    view.endMeasuring();
}

// Browse: a folder or an image, measured.
void Form1::chooseSource(Dialogs& dialogs)
{
    SourcePageMeasureView view(*this);
    const SourceChoice choice = ChooseSource(job_, state_, places_, dialogs, *ports_.drives, view);
    control<QLabel>("Label9")->setText(QString::fromStdString(state_.sourceSizeText));
    if (choice.zipControlsEnabled) {
        enableZipControls(*this, *choice.zipControlsEnabled);
        // Volumes only: no numbering either (its boxes empty, Test off).
        if (!*choice.zipControlsEnabled)
            control<QRadioButton>("Option1")->setChecked(true);
    }
    applyOutcome(choice.outcome);
    if (choice.estimate)
        control<QLabel>("Label19")->setText(QString::fromStdString(*choice.estimate));
}

void Form1::takeDroppedSource(const std::string& folder)
{
    if (!ports_.dialogs || !ports_.drives)
        return;
    showPage(Page::Source);
    // A folder is no image: the box is cleared first, as the user would.
    job_.setSourceIsIso(false);
    DroppedFolder dropped(folder, *ports_.dialogs);
    chooseSource(dropped);
}

void Form1::wireSourcePage()
{
    auto* sizeLabel = control<QLabel>("Label9");
    auto* estimate = control<QLabel>("Label19");
    auto showSize = [this, sizeLabel] { sizeLabel->setText(QString::fromStdString(state_.sourceSizeText)); };
    auto setZipControlsEnabled = [this](bool on) { enableZipControls(*this, on); };

    connect(control<QPushButton>("Command2"), &QPushButton::clicked, this, [this] { chooseSource(*ports_.dialogs); });

    // The image box: the source and its size go, the volume size follows.
    job_.subscribe([this, showSize, estimate, setZipControlsEnabled](JobField field) {
        if (field != JobField::SourceIsIso)
            return;
        const IsoSwitch change = SwitchIsoMode(job_, state_);
        showSize();
        estimate->clear();
        job_.setVolumeSize(change.volumeSize);
        if (change.zipControlsEnabled)
            setZipControlsEnabled(*change.zipControlsEnabled);
    });

    // The drive list: a drive with too little room sends it back home.
    auto* drives = control<QComboBox>("Drive1");
    auto* freeLabel = control<QLabel>("Label13");
    connect(drives, &QComboBox::currentIndexChanged, this, [this, drives, freeLabel](int index) {
        if (index < 0 || !ports_.drives)
            return;
        const std::string home = places_.homeDir.string();
        const WorkDriveChange change =
            ChangeWorkDrive(job_, pathOfItem(*drives, index), home, state_.sourceSizeMB, *ports_.drives);
        if (change.backToHome) {
            drives->setCurrentIndex(indexOfPath(*drives, home));
            return;
        }
        if (change.label13)
            freeLabel->setText(QString::fromStdString(*change.label13));
        if (change.warning)
            ports_.dialogs->message(*change.warning);
    });
}

} // namespace zarvo
