#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/QtSound.h"
#include "platform/WavInfo.h"

using namespace zarvo;

namespace {

qint64 msToPlay(QtSound& sound, const std::filesystem::path& file)
{
    QElapsedTimer t;
    t.start();
    sound.play(file.string(), true);
    return t.elapsed();
}

} // namespace

TEST(QtSound, UnplayableFilesReturnAtOnce)
{
    TempDir dir;
    QtSound sound;
    // A broken file would stay "loading" for ever.
    for (const auto& file : {dir.path() / "missing.wav", dir.file("broken.wav", "RIFF....WAVEjunk"),
                             dir.file("text.wav", "not a sound")})
        EXPECT_LT(msToPlay(sound, file), 500) << file;
}

TEST(QtSound, WaitingLastsNoLongerThanTheClip)
{
    const std::filesystem::path thunder = std::filesystem::path(ZARVO_PROGRAM_DIR) / "thunder.wav";
    const auto length = wavDurationMs(thunder);
    ASSERT_TRUE(length.has_value());
    QtSound sound;
    EXPECT_LE(msToPlay(sound, thunder), *length + 1000);
}
