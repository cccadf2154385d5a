#pragma once
// The Diz page: the file_id.diz and where each zip's number is written in it.

#include <QWidget>
#include <vector>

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

    // The page's reactions, connected after the job binding.
    void connectControls();
    // While a run goes on the controls that edit the job are off; after
    // it each is as it was.
    void setJobEditable(bool editable);

    // The areas where a right-button press opens the pop-up menu.
    std::vector<QWidget*> popupTargets() const;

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

private:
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
};

} // namespace zarvo
