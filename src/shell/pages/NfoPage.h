#pragma once
// The Nfo page: the release's .nfo, and the extra file or directory that
// goes into the zips with it.

#include <QWidget>
#include <vector>

#include "shell/pages/JobEditLock.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace zarvo {

class BevelPanel;
class PageHost;

class NfoPage : public QWidget {
    Q_OBJECT
public:
    NfoPage(PageHost& host, QWidget* parent);

    // The page's reactions, connected after the job binding.
    void connectControls();
    // While a run goes on the controls that edit the job are off; after
    // it each is as it was.
    void setJobEditable(bool editable);

    // The areas where a right-button press opens the pop-up menu.
    std::vector<QWidget*> popupTargets() const;

    QGroupBox* nfoFrame;
    QLabel* nfoCaptionLabel;
    BevelPanel* nfoPanel;
    QPushButton* browseButton;
    QPushButton* createButton;
    QPushButton* editButton;
    QLabel* extraCaptionLabel;
    BevelPanel* extraPanel;
    QRadioButton* fileOption;
    QRadioButton* directoryOption;
    QPushButton* extraBrowseButton;
    QCheckBox* firstZipOnlyCheck;

private:
    void browseNfo();
    void createNfo();
    void editNfo();
    void browseExtra();

    PageHost& host_;
    JobEditLock editLock_;
};

} // namespace zarvo
