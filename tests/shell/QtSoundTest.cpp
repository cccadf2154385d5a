#include <QAudioDevice>
#include <QElapsedTimer>
#include <QMediaDevices>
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
    int beeps = 0;
    QtSound sound([&beeps] { ++beeps; });
    // A broken file would stay "loading" for ever; the bound only tells a
    // hang from a return.
    for (const auto& file :
         {dir.path() / "missing.wav", dir.file("broken.wav", "RIFF....WAVEjunk"), dir.file("text.wav", "not a sound")})
        EXPECT_LT(msToPlay(sound, file), 10000) << file;
    EXPECT_EQ(beeps, 3) << "each unplayable sound gives the beep";
}

// The wait is bounded by the clip's length; a loaded machine may take well
// past it, so the bound only tells a hang from a return.
TEST(QtSound, WaitingForTheClipReturns)
{
    if (QMediaDevices::audioOutputs().isEmpty())
        GTEST_SKIP() << "no audio output: the sound falls back to the beep without waiting";
    const std::filesystem::path thunder = std::filesystem::path(ZARVO_PROGRAM_DIR) / "thunder.wav";
    const auto length = wavDurationMs(thunder);
    ASSERT_TRUE(length.has_value());
    int beeps = 0;
    QtSound sound([&beeps] { ++beeps; });
    EXPECT_LT(msToPlay(sound, thunder), *length + 10000);
    EXPECT_EQ(beeps, 0) << "the clip played";
}
