#pragma once
// The About page: the scrolling banner, the invitation and the maker's web
// and e-mail links.

#include <QWidget>
#include <string>
#include <vector>

class QLabel;

namespace zarvo {

class BevelPanel;
class Marquee;
class PageHost;

class AboutPage : public QWidget {
    Q_OBJECT
public:
    AboutPage(PageHost& host, QWidget* parent);

    // The links' reactions, connected with the help.
    void connectControls();
    // The areas where a right-button press opens the pop-up menu.
    std::vector<QWidget*> popupTargets() const;

    // The scrolling banner at the page's top.
    void setBannerText(const QString& text);
    void showBanner();
    void hideBanner();

private:
    void connectLink(BevelPanel* link, const std::string& url);

    PageHost& host_;

    Marquee* bannerMarquee;
    QLabel* invitationLabel;
    BevelPanel* webLinkPanel;
    BevelPanel* emailLinkPanel;
};

} // namespace zarvo
