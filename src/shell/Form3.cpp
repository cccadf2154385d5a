#include "shell/Form3.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <filesystem>

#include "extras/SettingsFile.h"
#include "job/ProgramVersion.h"
#include "shell/Form1.h"
#include "shell/SplashPicture.h"
#include "shell/Twips.h"

namespace zarvo {

namespace {

std::string& programVersionText()
{
    static std::string version;
    return version;
}

constexpr int kStartIntervalMs = 2000;

} // namespace

const std::string& ProgramVersion()
{
    return programVersionText();
}

Form3::Form3(const ProgramPlaces& places, Sound* sound, QWidget* parent)
    // On top: the about window opens over the main window, which stays usable.
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , places_(places)
    , sound_(sound)
    , label1_(new QLabel(QString::fromLatin1(kProgramVersion), this))
    , timer_(new QTimer(this))
{
    setObjectName("Form3");
    setFixedSize(twipsToPixels(4170), twipsToPixels(4680));

    label1_->setObjectName("Label1");
    label1_->setGeometry(QRect(twipsPoint(1830, 3015), QSize(twipsToPixels(705), twipsToPixels(240))));
    label1_->setAlignment(Qt::AlignCenter);
    QFont font("Arial");
    font.setPointSizeF(9.75);
    label1_->setFont(font);
    QPalette palette = label1_->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 255, 128));
    label1_->setPalette(palette);
    label1_->setAutoFillBackground(false);
    // Clicks on the label are clicks on the window.
    label1_->setAttribute(Qt::WA_TransparentForMouseEvents);

    timer_->setObjectName("Timer1");
    connect(timer_, &QTimer::timeout, this, &Form3::tick);
}

void Form3::load()
{
    if (loaded_)
        return;
    loaded_ = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    show();
    raise();
    setMask(splashOutline(size()));
    programVersionText() = label1_->text().toStdString();
    timer_->setInterval(kStartIntervalMs);
    timer_->start();
}

void Form3::unload()
{
    timer_->stop();
    hide();
    loaded_ = false;
    aboutMode_ = false;
}

void Form3::playThunder()
{
    if (!sound_)
        return;
    // Nothing reacts until the sound has ended: the sound's wait handles
    // timers, and a tick inside it would end the about mode (or close the
    // splash) before the window was ever seen.
    const bool ticking = timer_->isActive();
    timer_->stop();
    sound_->play(places_.sound(kThunderSound).string(), true);
    if (ticking)
        timer_->start();
}

QWidget* Form3::start(const MainWindowLoader& loadMainWindow)
{
    load();
    repaint();

    // A first start (no settings file yet) thunders before the file is made.
    std::error_code ec;
    if (!std::filesystem::exists(places_.settingsFile(), ec))
        playThunder();
    JobState settings;
    ReadSettingsFileAtStart(places_, settings);

    show();
    mainWindow_ = loadMainWindow(settings);
    unload();
    if (mainWindow_)
        mainWindow_->show();
    return mainWindow_;
}

void Form3::openAbout(int timerIntervalMs, QWidget* mainWindow)
{
    mainWindow_ = mainWindow;
    aboutMode_ = true;
    if (!loaded_) {
        load();
        show();
        repaint();
        playThunder();
        if (mainWindow_)
            mainWindow_->repaint();
    }
    timer_->setInterval(timerIntervalMs);
    timer_->start();
}

void Form3::followAboutRequests(Form1& mainWindow)
{
    connect(&mainWindow, &Form1::aboutWindowRequested, this,
            [this, window = &mainWindow](int intervalMs) { openAbout(intervalMs, window); });
}

void Form3::tick()
{
    if (aboutMode_) {
        aboutMode_ = false;
        return;
    }
    unload();
    if (mainWindow_)
        mainWindow_->show();
}

void Form3::mousePressEvent(QMouseEvent* event)
{
    aboutMode_ = false;
    event->accept();
}

void Form3::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), splashPicture());
}

} // namespace zarvo
