#include "shell/ReleasePreviewDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

#include "extras/Cp437.h"
#include "extras/Utf8Nfo.h"
#include "platform/PosixProcessRunner.h"
#include "platform/StdClock.h"
#include "platform/StorageDriveInfo.h"
#include "run/JobReleasePlan.h"
#include "run/ReleasePlanText.h"
#include "shell/pages/PageHost.h"

namespace zarvo {

namespace {

constexpr int kColumns = 80;
// The size at which the full block's top is a whole pixel above the baseline.
constexpr int kTextPixels = 14;

// A font with the shading and box-drawing blocks, every cell as wide. Full
// hinting makes the cells whole pixels wide, so that blocks side by side
// join without seams.
QFont blockArtFont()
{
    QFont font("DejaVu Sans Mono");
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(kTextPixels);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// The bytes as the file's readers see them; lines end in "\n" on screen.
QString shownText(const std::string& bytes, bool asUtf8)
{
    QString text = asUtf8 ? QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()))
                          : QString::fromStdU32String(Cp437ToUnicode(bytes));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Lines on whole pixels, no higher than the full block, so that blocks line
// under line join: the font's own fractional line spacing leaves seams.
void showBlockArt(QTextEdit* view, const QString& text)
{
    view->setPlainText(text);
    QTextBlockFormat lines;
    lines.setLineHeight(std::floor(QFontMetricsF(view->font()).height()), QTextBlockFormat::FixedHeight);
    QTextCursor all(view->document());
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(lines);
}

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

ReleasePreviewDialog::ReleasePreviewDialog(PageHost& host, QWidget* parent)
    : QDialog(parent)
    , host_(host)
{
    setObjectName("releasePreviewDialog");
    setWindowTitle("Preview release");
    setModal(false);

    zipList = new QListWidget;
    zipList->setObjectName("zipList");
    zipList->setFont(blockArtFont());
    reasonLabel = new QLabel;
    reasonLabel->setObjectName("reasonLabel");
    reasonLabel->setWordWrap(true);
    reasonLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    reasonLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    planArea = new QStackedWidget;
    planArea->addWidget(zipList);
    planArea->addWidget(reasonLabel);
    planArea->setFixedHeight(QFontMetrics(blockArtFont()).lineSpacing() * 7 + 8);

    totalsLabel = new QLabel;
    totalsLabel->setObjectName("totalsLabel");
    remarksLabel = new QLabel;
    remarksLabel->setObjectName("remarksLabel");
    remarksLabel->setWordWrap(true);
    dizTitle = new QLabel;
    dizTitle->setObjectName("dizTitle");
    dizView = makeTextView(10);
    dizView->setObjectName("dizView");
    nfoTitle = new QLabel;
    nfoTitle->setObjectName("nfoTitle");
    nfoView = makeTextView(20);
    nfoView->setObjectName("nfoView");

    utf8Note = new QLabel("This nfo is UTF-8: DOS viewers show it as CP437 block characters.");
    utf8Note->setObjectName("utf8Note");
    utf8Note->hide();
    utf8Box = new QCheckBox("Show as UTF-8");
    utf8Box->setObjectName("utf8Box");
    refreshButton = new QPushButton("&Refresh");
    refreshButton->setObjectName("refreshButton");
    closeButton = new QPushButton("&Close");
    closeButton->setObjectName("closeButton");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(utf8Box);
    buttons->addStretch();
    buttons->addWidget(refreshButton);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(planArea);
    layout->addWidget(totalsLabel);
    layout->addWidget(remarksLabel);
    layout->addWidget(dizTitle);
    layout->addWidget(dizView);
    layout->addWidget(nfoTitle);
    layout->addWidget(nfoView, 1);
    layout->addWidget(utf8Note);
    layout->addLayout(buttons);

    connect(zipList, &QListWidget::currentRowChanged, this, &ReleasePreviewDialog::showChosenZip);
    connect(utf8Box, &QCheckBox::toggled, this, &ReleasePreviewDialog::showChosenZip);
    connect(refreshButton, &QPushButton::clicked, this, &ReleasePreviewDialog::refresh);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
}

QTextEdit* ReleasePreviewDialog::makeTextView(int lines)
{
    auto* view = new QTextEdit;
    view->setReadOnly(true);
    view->setLineWrapMode(QTextEdit::NoWrap);
    view->setFont(blockArtFont());
    const QFontMetrics metrics(view->font());
    const int margins = 2 * (view->frameWidth() + static_cast<int>(view->document()->documentMargin()));
    view->setMinimumWidth(metrics.horizontalAdvance(QString(kColumns, QLatin1Char('M'))) + margins +
                          view->verticalScrollBar()->sizeHint().width());
    view->setMinimumHeight(metrics.lineSpacing() * lines + margins);
    return view;
}

void ReleasePreviewDialog::refresh()
{
    // The plan is made of copies: nothing of the window's job or state moves.
    job_.emplace(host_.job());
    const ShellPorts& ports = host_.ports();
    StorageDriveInfo storage(host_.places().homeDir);
    StdClock systemClock;
    DriveInfo& drives = ports.driveInfo ? *ports.driveInfo : storage;
    Clock& clock = ports.clock ? *ports.clock : systemClock;
    std::optional<PosixProcessRunner> ownRunner;
    if (!ports.processes)
        ownRunner.emplace(host_.places().programDir);
    const ProcessRunner& processes = ports.processes ? *ports.processes : *ownRunner;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    plan_ = PlanReleaseOfJob(*job_, host_.state(), PlanPorts{host_.places(), processes, drives, clock.now()});
    QApplication::restoreOverrideCursor();
    showPlan();
}

void ReleasePreviewDialog::showPlan()
{
    const QSignalBlocker quiet(zipList);
    zipList->clear();
    QStringList remarks;
    for (const auto& remark : PlanRemarks(plan_))
        remarks << fromUtf8(remark);
    remarksLabel->setText(remarks.join('\n'));
    remarksLabel->setVisible(!remarks.isEmpty());
    chooseEncoding();
    if (!plan_.runWouldStart) {
        reasonLabel->setText(fromUtf8(plan_.reason));
        planArea->setCurrentWidget(reasonLabel);
        totalsLabel->clear();
        showChosenZip();
        return;
    }
    for (size_t i = 0; i < plan_.zips.size(); ++i)
        zipList->addItem(fromUtf8(PlannedZipLine(plan_, plan_.zips[i], *job_, i + 1 == plan_.zips.size())));
    planArea->setCurrentWidget(zipList);
    totalsLabel->setText(fromUtf8(PlanTotalsLine(plan_, *job_)));
    zipList->setCurrentRow(0);
    showChosenZip();
}

// An nfo written in UTF-8 is shown as it was written, and the user is told
// how release viewers will draw it; any other starts in CP437.
void ReleasePreviewDialog::chooseEncoding()
{
    const bool utf8 = plan_.runWouldStart && !plan_.zips.empty() && IsUtf8BeyondAscii(plan_.zips.front().nfo);
    const QSignalBlocker quiet(utf8Box);
    utf8Box->setChecked(utf8);
    utf8Note->setVisible(utf8);
}

void ReleasePreviewDialog::showChosenZip()
{
    const int row = zipList->currentRow();
    const bool chosen = plan_.runWouldStart && row >= 0 && row < static_cast<int>(plan_.zips.size());
    if (!chosen || plan_.zips[row].zipName.empty()) {
        dizTitle->setText(chosen ? "No zips: the run makes volumes only" : "");
        dizView->clear();
        nfoTitle->clear();
        nfoView->clear();
        return;
    }
    const PlannedZip& zip = plan_.zips[row];
    const bool asUtf8 = utf8Box->isChecked();
    dizTitle->setText(fromUtf8(zip.dizNumber.empty()
                                   ? "file_id.diz of " + zip.zipName
                                   : "file_id.diz of " + zip.zipName + ", numbered " + ShownDizNumber(plan_, zip)));
    showBlockArt(dizView, shownText(zip.diz, asUtf8));
    nfoTitle->setText(fromUtf8(zip.nfoName.empty() ? "No nfo in " + zip.zipName
                                                   : zip.nfoName + " in " + zip.zipName + ", with the tag line"));
    showBlockArt(nfoView, shownText(zip.nfo, asUtf8));
}

} // namespace zarvo
