#include "shell/Form1.h"

namespace zarvo {

Form1::Form1(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName("Form1");
    setWindowTitle("Zarvo32");
}

} // namespace zarvo
