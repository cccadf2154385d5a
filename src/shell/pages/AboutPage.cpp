#include "shell/pages/AboutPage.h"

#include <QLabel>

#include "shell/BevelPanel.h"
#include "shell/ListBarIcons.h"
#include "shell/MakerLinks.h"
#include "shell/Marquee.h"
#include "shell/Twips.h"
#include "shell/pages/PageControls.h"
#include "shell/pages/PageHost.h"

namespace zarvo {

namespace {

constexpr QRgb kLinkHover = 0x0000C0; // blue
constexpr QRgb kLinkNormal = 0x000000;

void setLinkColour(BevelPanel* link, QRgb colour)
{
    QPalette p = link->palette();
    p.setColor(QPalette::WindowText, QColor(colour));
    link->setPalette(p);
}

BevelPanel* makeLink(QWidget* page, const char* name, const char* address, int top)
{
    BevelPanel* link = makePanel(page, name, QRect(8, top, 236, 22));
    link->setText(QString::fromLatin1(address));
    link->setAlignment(Qt::AlignCenter);
    link->setCursor(Qt::PointingHandCursor);
    link->setClickableByKeyboard();
    return link;
}

} // namespace

AboutPage::AboutPage(PageHost& host, QWidget* parent)
    : QWidget(parent)
    , host_(host)
{
    makePage(this, "aboutPage", twipsPoint(1190, 680), 195);
    bannerMarquee = new Marquee("bannerMarquee", this);
    bannerMarquee->setGeometry(0, 0, kPageWidth, 40);
    QFont bannerFont = bannerMarquee->font();
    bannerFont.setPixelSize(16);
    bannerFont.setBold(true);
    bannerMarquee->setFont(bannerFont);
    bannerMarquee->addPicture(bannerPicture());
    invitationLabel = makeLabel(this, "invitationLabel",
                                "Visit my web page for other programs I've written and updates.  "
                                "Please send me your comments or suggestions.",
                                QRect(8, 48, 236, 64), Qt::AlignCenter);
    invitationLabel->setWordWrap(true);
    webLinkPanel = makeLink(this, "webLinkPanel", kMakerWebAddress, 122);
    emailLinkPanel = makeLink(this, "emailLinkPanel", kMakerEmailAddress, 150);
}

void AboutPage::connectControls()
{
    connectLink(webLinkPanel, kMakerWebAddress);
    connectLink(emailLinkPanel, makerMailUrl());
}

std::vector<QWidget*> AboutPage::popupTargets() const
{
    return {invitationLabel, bannerMarquee};
}

void AboutPage::setBannerText(const QString& text)
{
    bannerMarquee->setText(text);
}

void AboutPage::showBanner()
{
    bannerMarquee->show();
}

void AboutPage::hideBanner()
{
    bannerMarquee->hide();
}

// Blue under the pointer; a left click opens it.
void AboutPage::connectLink(BevelPanel* link, const std::string& url)
{
    setLinkColour(link, kLinkNormal);
    connect(link, &BevelPanel::entered, this, [link] { setLinkColour(link, kLinkHover); });
    connect(link, &BevelPanel::left, this, [link] { setLinkColour(link, kLinkNormal); });
    connect(link, &BevelPanel::clicked, this, [this, url](Qt::MouseButton button) {
        if (button == Qt::LeftButton)
            host_.openUrl(url);
    });
}

} // namespace zarvo
