#include "shell/pages/JobControls.h"

#include <QLineEdit>
#include <QRadioButton>

#include "shell/BevelPanel.h"
#include "shell/ShownBytes.h"

namespace zarvo {

void connectPathPanel(const PathPanel& path, PackagingJob& job, QObject* context)
{
    QObject::connect(path.panel, &BevelPanel::textChanged, context,
                     [&job, get = path.get, set = path.set](const QString& t) {
                         if (!showsBytes(t, (job.*get)()))
                             (job.*set)(t.toStdString());
                     });
}

bool showPathPanel(const PathPanel& path, const PackagingJob& job, JobField field)
{
    if (field != path.field)
        return false;
    path.panel->setText(shownBytes((job.*path.get)()));
    return true;
}

void connectLineEdit(QLineEdit* box, PackagingJob& job, TextGetter get, TextSetter set, QObject* context)
{
    QObject::connect(box, &QLineEdit::textChanged, context, [&job, get, set](const QString& t) {
        if (!showsBytes(t, (job.*get)()))
            (job.*set)(t.toStdString());
    });
}

void setLineText(QLineEdit* box, const std::string& value)
{
    if (!showsBytes(box->text(), value))
        box->setText(shownBytes(value));
}

void clearOption(QRadioButton* option)
{
    if (!option->isChecked())
        return;
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}

Qt::CheckState checkStateOf(int value)
{
    return value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

int checkBoxValue(Qt::CheckState state)
{
    return state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
}

} // namespace zarvo
