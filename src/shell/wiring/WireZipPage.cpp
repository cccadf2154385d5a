// Reactions of Command10, VScroll1/SSPanel6/Label19, Option7/8, Text3 tooltip.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "analysis/DriveSpace.h"
#include "analysis/VolumeEstimate.h"
#include "shell/Form1.h"
#include "shell/SSPanel.h"

namespace zarvo {

void Form1::wireZipPage()
{
    auto* sizePanel = control<SSPanel>("SSPanel6");
    auto* estimate = control<QLabel>("Label19");
    job_.subscribe([this, sizePanel, estimate](JobField field) {
        if (field != JobField::VolumeSize)
            return;
        const VolumeSizeView view = ReactToVolumeSize(job_, state_);
        sizePanel->setText(QString::fromStdString(view.sizePanel));
        estimate->setText(QString::fromStdString(view.estimate));
    });

    auto* freeLabel = control<QLabel>("Label14");
    connect(control<QPushButton>("Command10"), &QPushButton::clicked, this, [this, freeLabel] {
        const ZipFolderChoice choice = ChooseZipFolder(job_, state_, *ports_.dialogs, *ports_.drives);
        if (choice.label14)
            freeLabel->setText(QString::fromStdString(*choice.label14));
        applyOutcome(choice.outcome);
    });

    // A name wider than the box can be read in its tooltip.
    auto* name = control<QLineEdit>("Text3");
    connect(name, &QLineEdit::textChanged, name, [name](const QString& text) { name->setToolTip(text); });

    // Option7 and Option8 are one group of the frame: choosing one clears
    // the other, and the job's archiver follows Option8.
}

} // namespace zarvo
