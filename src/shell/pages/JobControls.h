#pragma once
// Binding a page's control to a field of the job: setting the field shows
// it in the control, and a change of the control sets the field. Both
// directions stop at an equal value, so a change goes round once. A text
// control sets its field only when it shows something else than the field
// holds: names are bytes, and the shown text of one that is no UTF-8 would
// name another file (ShownBytes.h).

#include <Qt>
#include <string>

#include "job/PackagingJob.h"

class QLineEdit;
class QObject;
class QRadioButton;

namespace zarvo {

class BevelPanel;

using TextGetter = const std::string& (PackagingJob::*)() const;
using TextSetter = void (PackagingJob::*)(const std::string&);

// A panel that shows a path of the job.
struct PathPanel {
    JobField field;
    BevelPanel* panel;
    TextGetter get;
    TextSetter set;
};

// The panel's text sets its path; context ends the connection.
void connectPathPanel(const PathPanel& path, PackagingJob& job, QObject* context);
// Shows the path when the field is the panel's.
bool showPathPanel(const PathPanel& path, const PackagingJob& job, JobField field);

// The box's text sets the field; context ends the connection.
void connectLineEdit(QLineEdit* box, PackagingJob& job, TextGetter get, TextSetter set, QObject* context);
void setLineText(QLineEdit* box, const std::string& value);

// Clears an option without selecting its partner.
void clearOption(QRadioButton* option);

// A check box's value: 0 unchecked, 1 checked, 2 greyed.
Qt::CheckState checkStateOf(int value);
int checkBoxValue(Qt::CheckState state);

} // namespace zarvo
