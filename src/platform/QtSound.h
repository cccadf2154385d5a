#pragma once
// Wave files through Qt Multimedia.

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Sound.h"

class QSoundEffect;

namespace zarvo {

class QtSound : public QObject, public Sound {
    Q_OBJECT
public:
    // `beep` stands in for a sound that cannot be played (the window layer
    // gives the system beep).
    explicit QtSound(std::function<void()> beep = {}, QObject* parent = nullptr);
    ~QtSound() override;

    // A missing or unreadable file, or no audio output, gives the beep. A
    // wait lasts at most the clip's length from its header: headless, the
    // sound never reports its end.
    void play(const std::string& path, bool waitToEnd) override;

private:
    QSoundEffect* effectFor(const std::string& path);
    void fallBack() const;
    std::function<void()> beep_;
    std::map<std::string, QSoundEffect*> effects_;
};

} // namespace zarvo
