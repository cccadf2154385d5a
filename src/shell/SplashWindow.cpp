#include "shell/SplashWindow.h"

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
#include "shell/MainWindow.h"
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

SplashWindow::SplashWindow(const ProgramPlaces& places, Sound* sound, QWidget* parent)
    // On top: the about window opens over the main window, which stays usable.
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , places_(places)
    , sound_(sound)
    , versionLabel_(new QLabel(QString::fromLatin1(kProgramVersion), this))
    , closeTimer_(new QTimer(this))
{
    setObjectName("splashWindow");
    setFixedSize(twipsToPixels(4170), twipsToPixels(4680));

    versionLabel_->setObjectName("versionLabel");
    versionLabel_->setGeometry(QRect(twipsPoint(1830, 3015), QSize(twipsToPixels(705), twipsToPixels(240))));
    versionLabel_->setAlignment(Qt::AlignCenter);
    QFont font("Arial");
    font.setPointSizeF(9.75);
    versionLabel_->setFont(font);
    QPalette palette = versionLabel_->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 255, 128));
    versionLabel_->setPalette(palette);
    versionLabel_->setAutoFillBackground(false);
    // Clicks on the label are clicks on the window.
    versionLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);

    closeTimer_->setObjectName("closeTimer");
    connect(closeTimer_, &QTimer::timeout, this, &SplashWindow::tick);
}

void SplashWindow::load()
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
    programVersionText() = versionLabel_->text().toStdString();
    closeTimer_->setInterval(kStartIntervalMs);
    closeTimer_->start();
}

void SplashWindow::unload()
{
    closeTimer_->stop();
    hide();
    loaded_ = false;
    aboutMode_ = false;
}

void SplashWindow::playThunder()
{
    if (!sound_)
        return;
    // Nothing reacts until the sound has ended: the sound's wait handles
    // timers, and a tick inside it would end the about mode (or close the
    // splash) before the window was ever seen.
    const bool ticking = closeTimer_->isActive();
    closeTimer_->stop();
    sound_->play(places_.sound(kThunderSound).string(), true);
    if (ticking)
        closeTimer_->start();
}

QWidget* SplashWindow::start(const MainWindowLoader& loadMainWindow)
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

void SplashWindow::openAbout(int timerIntervalMs, QWidget* mainWindow)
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
    closeTimer_->setInterval(timerIntervalMs);
    closeTimer_->start();
}

void SplashWindow::followAboutRequests(MainWindow& mainWindow)
{
    connect(&mainWindow, &MainWindow::aboutWindowRequested, this,
            [this, window = &mainWindow](int intervalMs) { openAbout(intervalMs, window); });
}

void SplashWindow::tick()
{
    if (aboutMode_) {
        aboutMode_ = false;
        return;
    }
    unload();
    if (mainWindow_)
        mainWindow_->show();
}

void SplashWindow::mousePressEvent(QMouseEvent* event)
{
    aboutMode_ = false;
    event->accept();
}

void SplashWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), splashPicture());
}

} // namespace zarvo
