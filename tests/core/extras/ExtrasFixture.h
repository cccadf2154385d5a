#pragma once
// A program folder and a folder of user files in one temporary folder.

#include <filesystem>
#include <string>

#include "Fakes.h"
#include "TempDir.h"
#include "job/JobState.h"
#include "job/PackagingJob.h"
#include "platform/ProgramPlaces.h"
#include "platform/TextFile.h"

namespace zarvo {

struct ExtrasFixture {
    TempDir dir;
    ProgramPlaces places;
    PackagingJob job;
    JobState state;
    RecordingLauncher launcher;
    ScriptedDialogs dialogs;

    ExtrasFixture()
    {
        places.programDir = dir.folder("program");
        places.homeDir = dir.folder("home");
    }

    // A file among the user's files.
    std::string userFile(const std::string& name, const std::string& bytes) const
    {
        return dir.file("user/" + name, bytes).string();
    }

    static std::string bytesOf(const std::filesystem::path& p) { return readBytes(p).value_or("<missing>"); }
};

} // namespace zarvo
