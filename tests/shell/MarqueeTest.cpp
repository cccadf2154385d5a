/*
 * Checks how banner text is cut into pieces of text and pictures, and that a Marquee moves only
 * between being shown and being hidden.
 */
#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "shell/ListBarIcons.h"
#include "shell/Marquee.h"

using namespace zarvo;

TEST(Marquee, PictureTagsSplitTheText)
{
    using P = Marquee::Piece;
    struct Case {
        QString text;
        std::vector<P> pieces;
    };
    // A piece numbered 0 is text; another number names a picture and comes with empty text. The
    // tag matches in upper or lower case, but without a number it stays text.
    const Case cases[] = {
        {"Zarvo32 v3.15   <IMG 1>", {P{"Zarvo32 v3.15   ", 0}, P{"", 1}}},
        {"<img 2>a<IMG 1>", {P{"", 2}, P{"a", 0}, P{"", 1}}},
        {"no tag", {P{"no tag", 0}}},
        {"<IMG x> is text", {P{"<IMG x> is text", 0}}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Marquee::parse(c.text), c.pieces) << c.text.toStdString();
}

TEST(Marquee, ScrollsOnlyWhileShown)
{
    QWidget page;
    page.resize(200, 40);
    Marquee banner("bannerMarquee", &page);
    banner.setGeometry(0, 0, 200, 40);
    banner.addPicture(bannerPicture());
    banner.setText("Zarvo32 v3.15   <IMG 1>");
    EXPECT_EQ(banner.text(), "Zarvo32 v3.15   <IMG 1>");
    // Not shown yet: its steps' timer is off, so the events waiting make no step.
    EXPECT_FALSE(banner.isScrolling());
    const int start = banner.offset();
    QCoreApplication::processEvents();
    EXPECT_EQ(banner.offset(), start);

    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_TRUE(banner.isScrolling());
    // The offset falls as the banner scrolls. The 10 seconds are only a ceiling, since the wait
    // ends at the first step seen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return banner.offset() < start; }, 10000));

    banner.hide();
    EXPECT_FALSE(banner.isScrolling());
}
