/*
 * Lists releases that can be finished and gives back the work folder of the chosen one.
 * showReleases fills the list and keeps a copy of the releases in the same order, so a row number
 * is also an index into releases_. Every change of row goes through enableOk, which asks
 * chosenFolder whether OK has something to act on. The caller fills the dialog before opening it
 * and reads chosenFolder once it is accepted.
 */
#include "shell/FinishReleaseDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "run/LeftVolumes.h"
#include "shell/ShownBytes.h"

namespace zarvo {

FinishReleaseDialog::FinishReleaseDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("finishReleaseDialog");
    setWindowTitle("Finish a release");
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel("The volumes these runs left become their zips, as the run would have made them:", this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    releaseList = new QListWidget(this);
    releaseList->setObjectName("releaseList");
    layout->addWidget(releaseList);
    emptyLabel = new QLabel(this);
    emptyLabel->setObjectName("emptyLabel");
    emptyLabel->setWordWrap(true);
    layout->addWidget(emptyLabel);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton = buttons->button(QDialogButtonBox::Ok);
    okButton->setObjectName("okButton");
    okButton->setText("&Finish");
    cancelButton = buttons->button(QDialogButtonBox::Cancel);
    cancelButton->setObjectName("cancelButton");
    layout->addWidget(buttons);
    resize(460, 260);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(releaseList, &QListWidget::currentRowChanged, this, &FinishReleaseDialog::enableOk);
    connect(releaseList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

void FinishReleaseDialog::showReleases(const std::vector<FinishableRelease>& releases, const std::string& workDrive)
{
    // Stored before the list is touched: clearing and filling it can change the current row, and
    // enableOk then looks the row up in releases_.
    releases_ = releases;
    releaseList->clear();
    for (const auto& release : releases)
        releaseList->addItem(shownBytes(FinishableReleaseText(release)));
    emptyLabel->setText(shownBytes("No work folder on " + workDrive + " holds a release to finish."));
    emptyLabel->setVisible(releases.empty());
    releaseList->setVisible(!releases.empty());
    if (!releases.empty())
        releaseList->setCurrentRow(0);
    // Called outright as well, since a row that stays the same, as when an empty list is filled
    // with nothing, sends no signal.
    enableOk();
}

std::optional<std::filesystem::path> FinishReleaseDialog::chosenFolder() const
{
    const int row = releaseList->currentRow();
    // Without a current row the list gives -1; with three releases, rows 0 to 2 pass.
    if (row < 0 || static_cast<size_t>(row) >= releases_.size())
        return std::nullopt;
    return releases_[static_cast<size_t>(row)].workFolder;
}

void FinishReleaseDialog::enableOk()
{
    okButton->setEnabled(chosenFolder().has_value());
}

} // namespace zarvo
