#pragma once
// Wave files through Qt Multimedia.

#include <QObject>
#include <map>
#include <memory>
#include <string>

#include "platform/Sound.h"

class QSoundEffect;

namespace zarvo {

class QtSound : public QObject, public Sound {
    Q_OBJECT
public:
    explicit QtSound(QObject* parent = nullptr);
    ~QtSound() override;

    // A missing or unreadable file, or no audio output, plays nothing. A
    // wait lasts at most the clip's length from its header: headless, the
    // sound never reports its end.
    void play(const std::string& path, bool waitToEnd) override;

private:
    QSoundEffect* effectFor(const std::string& path);
    std::map<std::string, QSoundEffect*> effects_;
};

} // namespace zarvo
