// Reactions of Command1, Command14.

#include <QPushButton>
#include <QRadioButton>

#include "extras/SkipList.h"
#include "shell/Form1.h"

namespace zarvo {

void Form1::wireSkipPage()
{
    connect(control<QPushButton>("Command1"), &QPushButton::clicked, this, [this] {
        const SkipKind kind = control<QRadioButton>("Option5")->isChecked() ? SkipKind::File : SkipKind::SubFolder;
        applyOutcome(BrowseSkipEntry(job_, state_, kind, *ports_.dialogs, *ports_.drives));
    });
    connect(control<QPushButton>("Command14"), &QPushButton::clicked, this, [this] { ClearSkipList(job_); });
}

} // namespace zarvo
