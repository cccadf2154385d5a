// Reactions of the Diz page: Command3..6, Option1/3.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "extras/DizPage.h"
#include "shell/Form1.h"

namespace zarvo {

namespace {

// The column and line boxes look editable only while numbering is on.
void paintBoxes(std::initializer_list<QLineEdit*> boxes, QPalette::ColorRole role)
{
    const QColor colour = QApplication::palette().color(role);
    for (QLineEdit* box : boxes) {
        QPalette p = box->palette();
        p.setColor(QPalette::Base, colour);
        box->setPalette(p);
    }
}

} // namespace

void Form1::wireDizPage()
{
    auto* column = control<QLineEdit>("Text2");
    auto* line = control<QLineEdit>("Text6");
    auto* test = control<QPushButton>("Command3");

    connect(control<QPushButton>("Command6"), &QPushButton::clicked, this,
            [this] { applyOutcome(BrowseDiz(job(), places(), *ports().dialogs)); });
    connect(control<QPushButton>("Command4"), &QPushButton::clicked, this,
            [this] { applyOutcome(CreateDiz(job(), places(), *ports().dialogs, *ports().launcher)); });
    connect(control<QPushButton>("Command5"), &QPushButton::clicked, this, [this] { EditDiz(job(), *ports().launcher); });
    connect(test, &QPushButton::clicked, this,
            [this] { applyOutcome(TestDizButton(job(), state(), places(), *ports().launcher)); });

    connect(control<QRadioButton>("Option3"), &QRadioButton::toggled, this, [column, line, test](bool on) {
        if (!on)
            return;
        paintBoxes({column, line}, QPalette::Base);
        test->setEnabled(true);
    });
    connect(control<QRadioButton>("Option1"), &QRadioButton::toggled, this, [this, column, line, test](bool on) {
        if (!on)
            return;
        job().setDizColumn("");
        job().setDizLine("");
        paintBoxes({column, line}, QPalette::Button);
        test->setEnabled(false);
    });
}

} // namespace zarvo
