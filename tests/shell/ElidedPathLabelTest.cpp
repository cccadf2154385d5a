#include <QWidget>
#include <gtest/gtest.h>

#include "shell/ElidedPathLabel.h"

using namespace zarvo;

// A long path keeps its start and the folder's own name in sight, the
// whole path stays the label's text, and a wider label cuts it again.
TEST(ElidedPathLabel, ALongPathIsCutInItsMiddleAndAgainOnResize)
{
    QWidget parent;
    ElidedPathLabel label(&parent);
    const QString path = "/home/me/releases/" + QString("deep/").repeated(20) + "Demo.Release.2027";
    label.setText(path);
    label.resize(236, 20);

    const QString shown = label.shownText();
    EXPECT_NE(shown, path);
    EXPECT_TRUE(shown.startsWith("/home/")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("Demo.Release.2027")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_EQ(label.text(), path);

    label.resize(label.fontMetrics().horizontalAdvance(path) + 40, 20);
    EXPECT_EQ(label.shownText(), path);
}
