/*
 * Shows the job's skip list in a read-only box and lets Browse and Clear change it. The buttons
 * change the job rather than the box; the job's notification then brings the new list back through
 * showSkipList(). The job keeps the entries as one string with CR LF ends while the box uses LF,
 * so two helpers convert between the forms, and comparisons are made on the displayed form.
 */
#include "shell/pages/SkipPage.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "extras/SkipList.h"
#include "shell/ShownBytes.h"
#include "shell/Twips.h"
#include "shell/pages/PageControls.h"
#include "shell/pages/PageHost.h"

namespace zarvo {

namespace {

// The skip list ends every entry with CR LF; the box shows one per line.
QString skipListForDisplay(const std::string& list)
{
    return shownBytes(list).replace("\r\n", "\n");
}

std::string skipListFromDisplay(const QString& shown)
{
    // An empty box must give an empty list; without this exit the step below would turn it into
    // one blank entry.
    if (shown.isEmpty())
        return {};
    QString text = shown;
    // The last entry needs its line end too: "A\nB" becomes "A\nB\n" and then "A\r\nB\r\n".
    if (!text.endsWith('\n'))
        text += '\n';
    return text.replace("\n", "\r\n").toStdString();
}

} // namespace

SkipPage::SkipPage(PageHost& host, QWidget* parent)
    : QWidget(parent)
    , host_(host)
{
    makePage(this, "skipPage", twipsPoint(1190, 580), 200);
    skipFrame = makeFrame(this, "skipFrame", QString(), QRect(0, 0, kPageWidth, 200));
    skipListCaptionLabel = makeLabel(skipFrame, "skipListCaptionLabel", "Sub-directories or files to skip   (optional)",
                                     QRect(8, 6, 236, 14));
    skipListEdit = named(new QPlainTextEdit(skipFrame), "skipListEdit", QRect(8, 22, 236, 128));
    // This stops typing only; setPlainText() still works and still emits textChanged.
    skipListEdit->setReadOnly(true);
    skipListEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    skipListEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    skipListEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    skipListEdit->setTabChangesFocus(true);
    directoryOption = makeOption(skipFrame, "directoryOption", "&Sub-dir", QRect(8, 156, 90, 18));
    directoryOption->setChecked(true);
    fileOption = makeOption(skipFrame, "fileOption", "&File", QRect(8, 176, 90, 18));
    browseButton = makeButton(skipFrame, "browseButton", "&Browse", QRect(108, 162, 64, 24));
    clearButton = makeButton(skipFrame, "clearButton", "&Clear", QRect(180, 162, 64, 24));
}

void SkipPage::bind(PackagingJob& job)
{
    connect(skipListEdit, &QPlainTextEdit::textChanged, this, [this, &job] {
        const QString shown = skipListEdit->toPlainText();
        // When showSkipList() has just filled the box, both sides are equal and nothing is written
        // back, which keeps job and box from setting each other in a circle.
        if (shown != skipListForDisplay(job.skipList()))
            job.setSkipList(skipListFromDisplay(shown));
    });
    job.subscribe([this, &job](JobField field) {
        if (field == JobField::SkipList)
            showSkipList(job);
    });
    showSkipList(job);
}

void SkipPage::showSkipList(const PackagingJob& job)
{
    const QString shown = skipListForDisplay(job.skipList());
    // Setting the same text again would needlessly reset the cursor and the scroll position.
    if (skipListEdit->toPlainText() != shown)
        skipListEdit->setPlainText(shown);
}

void SkipPage::connectControls()
{
    connect(browseButton, &QPushButton::clicked, this, &SkipPage::browseSkipEntry);
    connect(clearButton, &QPushButton::clicked, this, &SkipPage::clearSkipList);
}

void SkipPage::setJobEditable(bool editable)
{
    if (editable)
        editLock_.unlock();
    else
        editLock_.lock({browseButton, clearButton});
}

void SkipPage::setZipControlsEnabled(bool enabled)
{
    // Disabling the page itself also takes the list box and the options with it, since Qt disables
    // children along with their parent.
    for (QWidget* w : std::initializer_list<QWidget*>{browseButton, clearButton, this})
        w->setEnabled(enabled);
}

std::vector<QWidget*> SkipPage::popupTargets() const
{
    return {skipFrame, skipListCaptionLabel};
}

void SkipPage::browseSkipEntry()
{
    const SkipKind kind = fileOption->isChecked() ? SkipKind::File : SkipKind::SubFolder;
    host_.applyOutcome(
        BrowseSkipEntry(host_.job(), host_.state(), kind, *host_.ports().dialogs, *host_.ports().driveInfo));
}

void SkipPage::clearSkipList()
{
    ClearSkipList(host_.job());
}

} // namespace zarvo
