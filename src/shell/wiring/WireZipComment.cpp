// The File menu's zheader: the zip comment on and off.

#include <QAction>
#include <QMenu>

#include "extras/SettingsFile.h"
#include "shell/Form1.h"

namespace zarvo {

void Form1::wireZipComment()
{
    QAction* item = action("zheader");
    // The check mark follows the state, also when the start-up set it
    // after the window was built.
    auto showMark = [this, item] { item->setChecked(state().zipCommentOn); };
    showMark();
    if (auto* menu = findChild<QMenu*>("file"))
        connect(menu, &QMenu::aboutToShow, this, showMark);
    connect(item, &QAction::triggered, this, [this, showMark] {
        const Outcome outcome = ZipCommentClick(places(), state(), *ports().dialogs);
        showMark();
        applyOutcome(outcome);
    });
}

} // namespace zarvo
