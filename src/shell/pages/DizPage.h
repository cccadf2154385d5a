#pragma once
// The Diz page: the file_id.diz and where each zip's number is written in it.

#include <QWidget>
#include <vector>

#include "job/Outcome.h"
#include "job/PackagingJob.h"
#include "shell/pages/JobControls.h"
#include "shell/pages/JobEditLock.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zarvo {

class BevelPanel;
class PageHost;

class DizPage : public QWidget {
    Q_OBJECT
public:
    DizPage(PageHost& host, QWidget* parent);

    // The diz path, the numbering option and its column and line, each
    // shown in its control and set by it.
    void bind(PackagingJob& job);
    // The page's reactions, connected after the job binding.
    void connectControls();
    // While a run goes on the controls that edit the job are off; after
    // it each is as it was.
    void setJobEditable(bool editable);

    // The controls that only serve the zips, off while an image is made
    // into volumes only.
    void setZipControlsEnabled(bool enabled);
    // Numbering off, as a click on None turns it off.
    void chooseNoNumbering();
    // The focus into the column or line box, when the focus names one.
    void focus(Focus focus);

    // The areas where a right-button press opens the pop-up menu.
    std::vector<QWidget*> popupTargets() const;
    // The panel that shows a path of the job.
    std::vector<PathPanel> pathPanels() const;

private:
    void showJobField(const PackagingJob& job, JobField field);
    void browseDiz();
    void createDiz();
    void editDiz();
    void testNumbering();
    // The column and line boxes look editable, and Test works, only while
    // numbering is on; turned off, the boxes are emptied.
    void turnNumberingOn();
    void turnNumberingOff();

    PageHost& host_;
    JobEditLock editLock_;

    QGroupBox* dizFrame;
    QLabel* dizCaptionLabel;
    BevelPanel* dizPanel;
    QPushButton* browseButton;
    QPushButton* createButton;
    QPushButton* editButton;
    QLabel* numberingCaptionLabel;
    QRadioButton* noNumberingOption;
    QRadioButton* numberingOption;
    QLineEdit* columnEdit;
    QLabel* lineCaptionLabel;
    QLineEdit* lineEdit;
    QPushButton* testButton;
};

} // namespace zarvo
