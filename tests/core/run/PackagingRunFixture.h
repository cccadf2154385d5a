#pragma once
// A run on a scripted archiver that leaves `volumes` volumes of noise at
// once, with the real zip writer: the fixture of the packaging run's tests
// and of the early zips' tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Fakes.h"
#include "ScriptedArchiver.h"
#include "SourceTree.h"
#include "TempDir.h"
#include "run/PackagingRun.h"
#include "zip/ParallelZipWriter.h"

namespace zarvo {

class PackagingRunTest : public testing::Test {
protected:
    PackagingRunTest()
    {
        places.programDir = dir.folder("prog");
        places.homeDir = dir.folder("home");
        zips = dir.folder("zips");
        const auto source = dir.folder("src/demo").string();
        job.setSourcePath(source);
        view.sourcePanel = source;
        job.setDizPath(dir.file("user/file_id.diz", "Demo\r\n").string());
        job.setNfoPath(dir.file("user/demo.nfo", "nfo\r\n").string());
        job.setZipFolder(zips.string());
        job.setArchiveName("demo");
        job.setWorkDrive(dir.folder("drive").string());
        state.source.sizeMB = 4;
        // The archiver writes `volumes` volumes next to the archive.
        archiver.action = [this](const std::string& cmdline) {
            workFolder = ArchiveFolderOf(cmdline);
            for (int i = 1; i <= volumes; ++i)
                writeNoiseFile(workFolder / ("demo.part" + std::to_string(i) + ".rar"), 30000,
                               static_cast<uint32_t>(i));
        };
    }

    RunResult start() { return RunPackaging(run, ports); }

    TempDir dir;
    ProgramPlaces places;
    std::filesystem::path zips;
    PackagingJob job;
    JobState state;
    RecordingRunView view;
    RunContext run{job, state, places, view};
    ScriptedDialogs dialogs;
    RecordingLauncher launcher;
    ScriptedArchiver archiver;
    int volumes = 3;
    std::filesystem::path workFolder;
    ParallelZipWriter writer;
    FixedClock clock{1998, 9, 5};
    RecordingSound sound;
    RunPorts ports{dialogs, launcher, archiver, writer, clock, sound};
};

} // namespace zarvo
