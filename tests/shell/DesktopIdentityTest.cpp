// The application tells the desktop its desktop file and carries an icon
// for its windows, also where the icon theme has none of its own.

#include <QApplication>
#include <QIcon>
#include <gtest/gtest.h>

#include <filesystem>

#include "MainWindowFixture.h"
#include "shell/DesktopIdentity.h"

using namespace zarvo;

namespace {

class DesktopIdentityTest : public MainWindowFixture {
protected:
    void TearDown() override
    {
        QApplication::setWindowIcon(QIcon());
        QGuiApplication::setDesktopFileName(QString());
        MainWindowFixture::TearDown();
    }
};

TEST_F(DesktopIdentityTest, TheIconTheBuildLaysInTheProgramFolderIsTheWindowsIcon)
{
    std::filesystem::copy_file(std::filesystem::path(ZARVO_PROGRAM_DIR) / "zarvo32.png",
                               places.programDir / "zarvo32.png");
    ApplyDesktopIdentity(places);

    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("zarvo32"));
    EXPECT_FALSE(QApplication::windowIcon().pixmap(48, 48).isNull());
    EXPECT_FALSE(window->windowIcon().pixmap(48, 48).isNull());
}

TEST_F(DesktopIdentityTest, AProgramFolderWithoutTheIconLeavesItToTheTheme)
{
    ApplyDesktopIdentity(places);

    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("zarvo32"));
    EXPECT_EQ(QApplication::windowIcon().isNull(), QIcon::fromTheme(QStringLiteral("zarvo32")).isNull());
}

} // namespace
