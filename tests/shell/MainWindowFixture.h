#pragma once
// The real main window on a temporary program folder, with the test ports.

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "Fakes.h"
#include "TempDir.h"
#include "WindowParts.h"

namespace zarvo {

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        places.programDir = dir.folder("program");
        places.homeDir = dir.folder("home");
        drives.driveList = {places.homeDir.string(), dir.folder("media").string()};
        window = std::make_unique<MainWindow>(
            places, ShellPorts{&dialogs, &sound, &launcher, &drives, processRunner(), nullptr, nullptr, &notifier});
        window->setEndProgramHook([this](int status, std::string reason) {
            endStatus = status;
            endReason = std::move(reason);
        });
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The process port the window gets; none by default.
    virtual ProcessRunner* processRunner() { return nullptr; }

    // The wave files played, by name.
    std::vector<std::string> soundsPlayed() const
    {
        std::vector<std::string> names;
        for (const auto& p : sound.played)
            names.push_back(std::filesystem::path(p.path).filename().string());
        return names;
    }

    TempDir dir;
    ProgramPlaces places;
    ScriptedDialogs dialogs;
    RecordingSound sound;
    RecordingLauncher launcher;
    FixedDriveInfo drives;
    RecordingNotifier notifier;
    std::unique_ptr<MainWindow> window;
    int endStatus = -1;
    std::string endReason;
};

} // namespace zarvo
