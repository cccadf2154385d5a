#pragma once
// File > Finish a release...: the work folders of the work drive that hold
// the record of a stopped run's set, each with its archive name, the
// volumes left and their size; OK finishes the one chosen.

#include <QDialog>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "run/FinishRelease.h"

class QDialogButtonBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace zarvo {

class FinishReleaseDialog : public QDialog {
    Q_OBJECT
public:
    explicit FinishReleaseDialog(QWidget* parent);

    // The list as it stands now; an empty one says so and OK stays off.
    void showReleases(const std::vector<FinishableRelease>& releases, const std::string& workDrive);
    // The work folder of the row chosen.
    std::optional<std::filesystem::path> chosenFolder() const;

    QListWidget* releaseList = nullptr;
    QLabel* emptyLabel = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    void enableOk();

    std::vector<FinishableRelease> releases_;
};

} // namespace zarvo
