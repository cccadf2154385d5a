#pragma once
// The splash window, the program's first window, and the same window again
// as the about window: a borderless window cut to its shield-shaped plate,
// with the version text on it.

#include <QWidget>
#include <functional>
#include <string>

#include "job/JobState.h"
#include "platform/ProgramPlaces.h"
#include "platform/Sound.h"

class QLabel;
class QTimer;

namespace zarvo {

class MainWindow;

// The version text, copied from the splash window's label at each load.
const std::string& ProgramVersion();

inline const char* const kThunderSound = "thunder.wav";

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    SplashWindow(const ProgramPlaces& places, Sound* sound, QWidget* parent = nullptr);

    // The start sequence: settings file (the sound first when there is none
    // yet), then loadMainWindow with what was read from it, then this
    // window closes and the main window is shown. loadMainWindow returns
    // nothing when the program ends during its start-up.
    using MainWindowLoader = std::function<QWidget*(const JobState& settings)>;
    QWidget* start(const MainWindowLoader& loadMainWindow);

    // The Help menu's About (4000 ms) and the maker's mark (2000 ms).
    void openAbout(int timerIntervalMs, QWidget* mainWindow);
    // Opens the about window whenever the main window asks for it.
    void followAboutRequests(MainWindow& mainWindow);

    bool aboutMode() const { return aboutMode_; }
    QTimer* closeTimer() const { return closeTimer_; }
    QLabel* versionLabel() const { return versionLabel_; }

    // The close timer's tick (public for tests, which do not wait for it).
    void tick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Shows the window cut to its plate and copies the version text.
    void load();
    void unload();
    void playThunder();

    ProgramPlaces places_;
    Sound* sound_;
    QLabel* versionLabel_;
    QTimer* closeTimer_;
    QWidget* mainWindow_ = nullptr;
    bool aboutMode_ = false;
    bool loaded_ = false;
};

} // namespace zarvo
