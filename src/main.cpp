#include <QApplication>

#include "shell/Form1.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    zarvo::Form1 window;
    window.show();
    return app.exec();
}
