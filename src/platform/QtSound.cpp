#include "platform/QtSound.h"

#include <QAudioDevice>
#include <QEventLoop>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include "platform/WavInfo.h"

namespace zarvo {

QtSound::QtSound(std::function<void()> beep, QObject* parent)
    : QObject(parent)
    , beep_(std::move(beep))
{
}

void QtSound::fallBack() const
{
    if (beep_)
        beep_();
}

QtSound::~QtSound() = default;

QSoundEffect* QtSound::effectFor(const std::string& path)
{
    auto it = effects_.find(path);
    if (it != effects_.end())
        return it->second;
    auto* effect = new QSoundEffect(this);
    effect->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
    effects_[path] = effect;
    return effect;
}

void QtSound::play(const std::string& path, bool waitToEnd)
{
    const std::optional<int> length = wavDurationMs(path);
    if (!length || QMediaDevices::audioOutputs().isEmpty()) {
        fallBack();
        return;
    }
    QSoundEffect* effect = effectFor(path);
    if (effect->status() == QSoundEffect::Error) {
        fallBack();
        return;
    }
    effect->play();
    if (!waitToEnd || *length <= 0)
        return;

    QEventLoop wait;
    QTimer::singleShot(*length, &wait, &QEventLoop::quit);
    connect(effect, &QSoundEffect::playingChanged, &wait, [&wait, effect] {
        if (!effect->isPlaying())
            wait.quit();
    });
    // The program does not react while the sound plays.
    wait.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace zarvo
