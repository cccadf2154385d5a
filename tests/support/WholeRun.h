#pragma once
// The parts of a whole run on real files, for tests that make a release
// with the real archiver programs and the real zip writer: a test folder
// with the user's diz and nfo, a zip folder and a work drive, a job on a
// source below it, and the run's ports.

#include <filesystem>
#include <string>

#include "Fakes.h"
#include "TempDir.h"
#include "job/PackagingJob.h"
#include "platform/PosixProcessRunner.h"
#include "run/PackagingRun.h"
#include "zip/ParallelZipWriter.h"

namespace zarvo {

class WholeRun {
protected:
    // The source is the test folder's `sourceFolder` ("src/demo").
    WholeRun(const std::string& sourceFolder, Archiver archiver)
        : source(dir.folder(sourceFolder))
        , processes(ZARVO_PROGRAM_DIR)
    {
        places.programDir = dir.folder("prog");
        places.homeDir = dir.folder("home");
        job.setSourcePath(source.string());
        job.setDizPath(dir.file("user/file_id.diz", "Demo release\r\n").string());
        job.setNfoPath(dir.file("user/demo.nfo", "nfo\r\n").string());
        job.setZipFolder(dir.folder("zips").string());
        job.setArchiveName("demo");
        job.setArchiver(archiver);
        job.setWorkDrive(dir.folder("drive").string());
    }

    RunResult run() { return run(processes); }
    RunResult run(ProcessRunner& archiver)
    {
        view.sourcePanel = job.sourcePath();
        RunContext context{job, state, places, view};
        RunPorts ports{dialogs, launcher, archiver, writer, clock, sound};
        return RunPackaging(context, ports);
    }

    TempDir dir;
    std::filesystem::path source;
    ProgramPlaces places;
    PackagingJob job;
    JobState state;
    RecordingRunView view;
    ScriptedDialogs dialogs;
    RecordingLauncher launcher;
    PosixProcessRunner processes;
    ParallelZipWriter writer;
    FixedClock clock{2026, 12, 21};
    RecordingSound sound;
};

} // namespace zarvo
