#pragma once
// File > Preview release...: the plan of the job as it stands in the window.
// The list of zips, the totals and warnings under it, and for the zip chosen
// in the list its diz as it will be numbered and its nfo with the tag line,
// drawn in CP437 (or as UTF-8, from the start for an nfo written in UTF-8)
// 80 columns wide. A failed check shows its
// reason in place of the list. It reads the job and changes nothing; it
// stays open beside the window and plans again on Refresh.

#include <QDialog>
#include <optional>

#include "job/PackagingJob.h"
#include "run/ReleasePlan.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QTextEdit;
class QPushButton;
class QStackedWidget;

namespace zarvo {

class PageHost;

class ReleasePreviewDialog : public QDialog {
    Q_OBJECT
public:
    ReleasePreviewDialog(PageHost& host, QWidget* parent);

    // Measures the source and plans the job as the window holds it now.
    void refresh();

    QStackedWidget* planArea = nullptr; // the list, or the reason in its place
    QListWidget* zipList = nullptr;
    QLabel* reasonLabel = nullptr;
    QLabel* totalsLabel = nullptr;
    QLabel* remarksLabel = nullptr;
    QLabel* dizTitle = nullptr;
    QTextEdit* dizView = nullptr;
    QLabel* nfoTitle = nullptr;
    QTextEdit* nfoView = nullptr;
    QLabel* utf8Note = nullptr; // says a UTF-8 nfo looks otherwise in DOS viewers
    QCheckBox* utf8Box = nullptr;
    QPushButton* refreshButton = nullptr;
    QPushButton* closeButton = nullptr;

private:
    void showPlan();
    void showChosenZip();
    void chooseEncoding();
    QTextEdit* makeTextView(int lines);

    PageHost& host_;
    std::optional<PackagingJob> job_; // the copy the plan was made of
    ReleasePlan plan_;
};

} // namespace zarvo
