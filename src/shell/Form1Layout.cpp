// Building the main window: its fixed parts, the pages and their controls,
// the menus. Places of the window and the pages are in twips; the controls
// inside a page are placed in pixels.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "shell/Form1.h"
#include "shell/ListBar.h"
#include "shell/ListBarIcons.h"
#include "shell/MakerLinks.h"
#include "shell/Marquee.h"
#include "shell/RisingScrollBar.h"
#include "shell/SSPanel.h"
#include "shell/ShownBytes.h"
#include "shell/Twips.h"

namespace zarvo {

namespace {

constexpr int kClientWidthTwips = 5100;
constexpr int kClientHeightTwips = 3675;
constexpr int kPageWidth = 252;
constexpr int kFontPixels = 10;

template <class W>
W* named(W* w, const char* name, const QRect& r)
{
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(r);
    return w;
}

QWidget* makePage(QWidget* parent, const char* name, QPoint at, int height)
{
    auto* page = named(new QWidget(parent), name, QRect(at, QSize(kPageWidth, height)));
    page->hide();
    return page;
}

QGroupBox* makeFrame(QWidget* parent, const char* name, const QString& title, const QRect& r)
{
    return named(new QGroupBox(title, parent), name, r);
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& r,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = named(new QLabel(text, parent), name, r);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(align);
    return l;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QRect& r)
{
    return named(new QPushButton(caption, parent), name, r);
}

// Tab comes into a group of options at the chosen one; the arrows move
// within the group.
void tabStopAt(QRadioButton* chosen)
{
    for (auto* option : chosen->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        option->setFocusPolicy(option == chosen ? Qt::StrongFocus : Qt::ClickFocus);
}

QRadioButton* makeOption(QWidget* parent, const char* name, const QString& caption, const QRect& r)
{
    auto* option = named(new QRadioButton(caption, parent), name, r);
    QObject::connect(option, &QRadioButton::toggled, option, [option](bool on) {
        if (on)
            tabStopAt(option);
    });
    return option;
}

QCheckBox* makeCheck(QWidget* parent, const char* name, const QString& caption, const QRect& r)
{
    return named(new QCheckBox(caption, parent), name, r);
}

QLineEdit* makeText(QWidget* parent, const char* name, const QRect& r)
{
    return named(new QLineEdit(parent), name, r);
}

SSPanel* makePanel(QWidget* parent, const char* name, const QRect& r, SSPanel::Bevel bevel = SSPanel::Bevel::Inset)
{
    auto* p = new SSPanel(QString::fromLatin1(name), parent, bevel);
    p->setGeometry(r);
    return p;
}

QAction* makeAction(QObject* owner, const char* name, const QString& caption)
{
    auto* a = new QAction(caption, owner);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// The object names of a file row's controls.
struct FileRowNames {
    const char* label;
    const char* panel;
    const char* browse;
    const char* create;
    const char* edit;
};

// The top of the diz and nfo pages: a caption, the panel showing the chosen
// file and its Browse, Create and Edit buttons.
void makeFileRow(QWidget* frame, const QString& caption, const FileRowNames& names)
{
    makeLabel(frame, names.label, caption, QRect(8, 6, 200, 14));
    makePanel(frame, names.panel, QRect(8, 22, 236, 20));
    makeButton(frame, names.browse, "&Browse", QRect(8, 48, 72, 22));
    makeButton(frame, names.create, "&Create", QRect(90, 48, 72, 22));
    makeButton(frame, names.edit, "&Edit", QRect(172, 48, 72, 22));
}

} // namespace

void Form1::buildWindow()
{
    QFont f = font();
    f.setFamily("Sans");
    f.setPixelSize(kFontPixels);
    setFont(f);

    auto* client = new QWidget(this);
    client->setObjectName("client");
    client->setFixedSize(twipsToPixels(kClientWidthTwips), twipsToPixels(kClientHeightTwips));
    setCentralWidget(client);

    buildListBar(client);

    titlePanel_ = makePanel(client, "SSPanel1", QRect(twipsPoint(1200, 135), QSize(249, 29)), SSPanel::Bevel::Raised);
    titlePanel_->setText(" Source");
    QFont tf = titlePanel_->font();
    tf.setPixelSize(14);
    tf.setBold(true);
    titlePanel_->setFont(tf);

    auto* mark = makePanel(titlePanel_, "SSPanel7", QRect(twipsPoint(2940, 60), QSize(44, 19)));
    mark->setText("zarvo");
    mark->setAlignment(Qt::AlignCenter);
    QFont mf = mark->font();
    mf.setPixelSize(10);
    mf.setItalic(true);
    mf.setBold(true);
    mark->setFont(mf);
    mark->setCursor(Qt::PointingHandCursor);

    buildSourcePage(client)->show();
    buildSkipPage(client);
    buildDizPage(client);
    buildNfoPage(client);
    buildZipPage(client);
    buildProgressPage(client);
    buildAboutPage(client);

    buildMenus();

    // Fixed single border: the window takes the size of its contents and
    // cannot be resized or maximised.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint
                    | Qt::WindowCloseButtonHint)
                   & ~Qt::WindowMaximizeButtonHint);
}

void Form1::buildListBar(QWidget* client)
{
    listBar_ = new ListBar("SSListBar1", client);
    listBar_->setGeometry(QRect(twipsPoint(165, 120), QSize(twipsToPixels(930), twipsToPixels(3375))));
    const int main = listBar_->addGroup("Main", "Main");
    for (const char* item : {"Source", "Skip", "Diz", "Nfo", "Zip", "Zarvo!"})
        listBar_->addItem(main, item, item, listBarIcon(item));
    const int help = listBar_->addGroup("Help", "Help");
    for (const char* item : {"Help", "About"})
        listBar_->addItem(help, item, item, listBarIcon(item));
}

QWidget* Form1::buildSourcePage(QWidget* client)
{
    QWidget* page = makePage(client, "Picture1", twipsPoint(1185, 660), 195);

    auto* source = makeFrame(page, "SSFrame1", QString(), QRect(0, 0, kPageWidth, 112));
    makeLabel(source, "Label15", "Source drive or directory", QRect(8, 6, 200, 14));
    makePanel(source, "SSPanel8", QRect(8, 22, 236, 20));
    makeButton(source, "Command2", "&Browse", QRect(8, 48, 64, 22));
    makeCheck(source, "Check2", "&ISO", QRect(84, 50, 60, 18))->setToolTip("To choose a .iso file");
    auto* size = makeLabel(source, "Label9", "- Source size -", QRect(8, 76, 236, 30), Qt::AlignCenter);
    size->setWordWrap(true);
    size->setToolTip("Total source size");

    auto* drive = makeFrame(page, "SSFrame3", "Drive for Rar's", QRect(0, 116, kPageWidth, 78));
    auto* drives = named(new QComboBox(drive), "Drive1", QRect(8, 24, 124, 22));
    if (ports_.drives)
        for (const std::string& d : ports_.drives->drives())
            addPathItem(*drives, d);
    drives->setCurrentIndex(-1);
    auto* free = makeLabel(drive, "Label13", "Free space on -", QRect(140, 18, 106, 34),
                           Qt::AlignLeft | Qt::AlignVCenter);
    free->setToolTip("Drive free space");
    return page;
}

QWidget* Form1::buildSkipPage(QWidget* client)
{
    QWidget* page = makePage(client, "Picture2", twipsPoint(1190, 580), 200);
    auto* frame = makeFrame(page, "SSFrame2", QString(), QRect(0, 0, kPageWidth, 200));
    makeLabel(frame, "Label17", "Sub-directories or files to skip   (optional)", QRect(8, 6, 236, 14));
    auto* list = named(new QPlainTextEdit(frame), "Text1", QRect(8, 22, 236, 128));
    list->setReadOnly(true);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setTabChangesFocus(true);
    makeOption(frame, "Option6", "&Sub-dir", QRect(8, 156, 90, 18))->setChecked(true);
    makeOption(frame, "Option5", "&File", QRect(8, 176, 90, 18));
    makeButton(frame, "Command1", "&Browse", QRect(108, 162, 64, 24));
    makeButton(frame, "Command14", "&Clear", QRect(180, 162, 64, 24));
    return page;
}

QWidget* Form1::buildDizPage(QWidget* client)
{
    QWidget* page = makePage(client, "Picture4", twipsPoint(1190, 580), 200);
    auto* frame = makeFrame(page, "Frame3", QString(), QRect(0, 0, kPageWidth, 200));
    makeFileRow(frame, "File_id.diz", {"Label2", "SSPanel2", "Command6", "Command4", "Command5"});
    makeLabel(frame, "Label3", "Auto numbering", QRect(8, 82, 200, 14));
    makeOption(frame, "Option1", "&None", QRect(8, 100, 120, 18))->setChecked(true);
    makeOption(frame, "Option3", "S&ubsitute at column", QRect(8, 122, 130, 18));
    auto* column = makeText(frame, "Text2", QRect(140, 121, 34, 20));
    makeLabel(frame, "Label4", "Line -", QRect(178, 121, 30, 20));
    auto* line = makeText(frame, "Text6", QRect(210, 121, 34, 20));
    for (QLineEdit* box : {column, line}) {
        box->setAlignment(Qt::AlignCenter);
        QPalette p = box->palette();
        p.setColor(QPalette::Base, p.color(QPalette::Button));
        box->setPalette(p);
    }
    makeButton(frame, "Command3", "&Test", QRect(90, 158, 72, 24))->setEnabled(false);
    return page;
}

QWidget* Form1::buildNfoPage(QWidget* client)
{
    QWidget* page = makePage(client, "Picture5", twipsPoint(1190, 580), 200);
    auto* frame = makeFrame(page, "Frame4", QString(), QRect(0, 0, kPageWidth, 200));
    makeFileRow(frame, "Nfo", {"Label7", "SSPanel3", "Command8", "Command7", "Command11"});
    makeLabel(frame, "Label8", "Extra to add  (optional)", QRect(8, 82, 200, 14));
    makePanel(frame, "SSPanel4", QRect(8, 98, 236, 20));
    makeOption(frame, "Option2", "&File", QRect(8, 126, 60, 18));
    makeOption(frame, "Option4", "&Directory", QRect(70, 126, 90, 18));
    makeButton(frame, "Command9", "B&rowse", QRect(172, 124, 72, 22))->setEnabled(false);
    makeCheck(frame, "Check1", "&In 1st zip only", QRect(8, 160, 160, 18));
    return page;
}

QWidget* Form1::buildZipPage(QWidget* client)
{
    QWidget* page = makePage(client, "Picture6", twipsPoint(1190, 680), 195);
    auto* frame = makeFrame(page, "Frame6", QString(), QRect(0, 0, kPageWidth, 195));
    makeLabel(frame, "Label5", "Zip storage", QRect(8, 4, 200, 14));
    makePanel(frame, "SSPanel5", QRect(8, 19, 236, 20));
    makeButton(frame, "Command10", "&Browse", QRect(8, 44, 64, 22));
    makeLabel(frame, "Label14", "Free space: ", QRect(80, 44, 164, 22));

    makeLabel(frame, "Label6", "Archive size", QRect(8, 74, 90, 14));
    auto* size = named(new RisingScrollBar(frame), "VScroll1", QRect(8, 90, 16, 48));
    size->setRange(0, PackagingJob::kMaxVolumeSize);
    size->setSingleStep(1);
    size->setPageStep(10);
    makePanel(frame, "SSPanel6", QRect(28, 90, 66, 20))->setText("1.44 M");
    auto* estimate = makeLabel(frame, "Label19", QString(), QRect(28, 116, 80, 20));
    estimate->setToolTip("Calculated Rar's if no compression");

    makeLabel(frame, "Label16", "Filename", QRect(112, 74, 70, 14));
    makeText(frame, "Text3", QRect(112, 90, 70, 20))->setMaxLength(PackagingJob::kDefaultNameLimit);
    makeOption(frame, "Option7", "&Rar", QRect(190, 84, 56, 18))->setChecked(true);
    makeOption(frame, "Option8", "&Ace", QRect(190, 104, 56, 18));

    makeLabel(frame, "Label18", "Compression", QRect(112, 120, 90, 14));
    auto* level = named(new QComboBox(frame), "Combo1", QRect(112, 136, 100, 22));
    level->addItems({"Store", "Fastest", "Fast", "Normal", "Good", "Maximum"});
    level->setCurrentIndex(3);
    makeCheck(frame, "SSCheck2", "Zip E&xtra", QRect(8, 166, 110, 18));
    return page;
}

QWidget* Form1::buildProgressPage(QWidget* client)
{
    QWidget* page = makePage(client, "Picture7", twipsPoint(1190, 580), 200);
    auto* frame = makeFrame(page, "Frame8", QString(), QRect(0, 0, kPageWidth, 200));
    makeLabel(frame, "Label10", QString(), QRect(8, 10, 236, 18), Qt::AlignCenter);
    makeLabel(frame, "Label11", QString(), QRect(8, 32, 236, 18));
    auto* file = makeLabel(frame, "Label1", QString(), QRect(8, 54, 236, 40), Qt::AlignCenter);
    file->setWordWrap(true);
    auto* bar = makePanel(frame, "SSPanel9", QRect(8, 100, 236, 24));
    auto* progress = named(new QProgressBar(bar), "PVProgressBar1", QRect(3, 3, 230, 18));
    progress->setRange(0, 100);
    progress->setValue(0);
    progress->setTextVisible(false);
    auto* hint = makeLabel(frame, "LabelHint", QString(), QRect(8, 125, 236, 24), Qt::AlignCenter);
    hint->setWordWrap(true);
    QFont hf = hint->font();
    hf.setPixelSize(9);
    hint->setFont(hf);
    makeButton(frame, "Command12", "&Abort", QRect(44, 150, 76, 26));
    makeButton(frame, "Command13", "E&xit", QRect(132, 150, 76, 26));
    return page;
}

QWidget* Form1::buildAboutPage(QWidget* client)
{
    QWidget* page = makePage(client, "Picture8", twipsPoint(1190, 680), 195);
    auto* banner = new Marquee("PVMarquee1", page);
    banner->setGeometry(0, 0, kPageWidth, 40);
    QFont bf = banner->font();
    bf.setPixelSize(16);
    bf.setBold(true);
    banner->setFont(bf);
    banner->addPicture(bannerPicture());
    auto* text = makeLabel(page, "Label12",
                           "Visit my web page for other programs I've written and updates.  "
                           "Please send me your comments or suggestions.",
                           QRect(8, 48, 236, 64), Qt::AlignCenter);
    text->setWordWrap(true);
    for (auto [name, address, top] : {std::tuple{"SSPanel11", kMakerWebAddress, 122},
                                      std::tuple{"SSPanel10", kMakerEmailAddress, 150}}) {
        SSPanel* link = makePanel(page, name, QRect(8, top, 236, 22));
        link->setText(QString::fromLatin1(address));
        link->setAlignment(Qt::AlignCenter);
        link->setCursor(Qt::PointingHandCursor);
        link->setClickableByKeyboard();
    }
    return page;
}

void Form1::buildMenus()
{
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("file");
    file->addAction(makeAction(this, "open", "&Open script..."));
    file->addAction(makeAction(this, "save", "&Save script..."));
    file->addSeparator();
    QAction* comment = makeAction(this, "zheader", "&Zip comment");
    comment->setCheckable(true);
    file->addAction(comment);
    file->addSeparator();
    file->addAction(makeAction(this, "exitm", "E&xit"));

    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("helpm");
    help->addAction(makeAction(this, "contents", "&Contents..."));
    help->addAction(makeAction(this, "indexm", "&Index..."));
    help->addSeparator();
    help->addAction(makeAction(this, "webm", "&Web page..."));
    help->addAction(makeAction(this, "emailm", "&Email"));
    help->addSeparator();
    help->addAction(makeAction(this, "aboutm", "&About"));

    popup_ = new QMenu("menu", this);
    popup_->setObjectName("Menu");
    for (auto [name, caption] : {std::pair{"source", "&Source"}, std::pair{"skip", "S&kip"},
                                 std::pair{"diz", "&Diz"}, std::pair{"nfo", "&Nfo"}, std::pair{"zip", "&Zip"}})
        popup_->addAction(makeAction(this, name, caption));
    popup_->addSeparator();
    popup_->addAction(makeAction(this, "zarvo", "&Zarvo"));
}

} // namespace zarvo
