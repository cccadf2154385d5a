// Reactions of the Nfo page: Command7/8/9/11, Option2/4 (Check1 holds its
// field by itself).

#include <QPushButton>
#include <QRadioButton>

#include "analysis/DriveSpace.h"
#include "extras/NfoPage.h"
#include "shell/Form1.h"

namespace zarvo {

void Form1::wireNfoPage()
{
    auto* extraBrowse = control<QPushButton>("Command9");

    connect(control<QPushButton>("Command8"), &QPushButton::clicked, this, [this] { BrowseNfo(job(), *ports().dialogs); });
    connect(control<QPushButton>("Command7"), &QPushButton::clicked, this,
            [this] { applyOutcome(CreateNfo(job(), places(), *ports().dialogs, *ports().launcher)); });
    connect(control<QPushButton>("Command11"), &QPushButton::clicked, this, [this] { EditNfo(job(), *ports().launcher); });

    for (const char* option : {"Option2", "Option4"})
        connect(control<QRadioButton>(option), &QRadioButton::toggled, this, [extraBrowse](bool on) {
            if (on)
                extraBrowse->setEnabled(true);
        });
    connect(extraBrowse, &QPushButton::clicked, this, [this] {
        // The extra folder dialog shows the same status line as every folder dialog.
        BrowseExtra(job(), *ports().dialogs, FolderStatusHandler(state(), *ports().drives));
    });
}

} // namespace zarvo
