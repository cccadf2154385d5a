#pragma once
// The release a run would make, computed without writing or asking
// anything: the outcome of the checks a run makes before the archiver, the
// free-space warnings, and the zips in order with what each will hold.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "analysis/SourceTreeSize.h"
#include "job/JobState.h"
#include "job/Outcome.h"
#include "job/PackagingJob.h"
#include "platform/DriveInfo.h"
#include "platform/ProcessRunner.h"
#include "platform/ProgramPlaces.h"

namespace zarvo {

struct PlannedZip {
    std::string zipName;      // "demo07.zip"; empty when the run makes volumes only
    std::string volume;       // "demo.part07.rar"
    uint64_t volumeBytes = 0; // estimated; at most this with compression
    std::string dizNumber;    // "07/12" as the diz will carry it; empty without numbering
    std::string diz;          // the diz's bytes as numbered
    std::string nfoName;      // empty when the nfo goes into the first zip only
    std::string nfo;          // with the tag line
    std::vector<std::string> extras;
    bool comment = false;
};

struct ReleasePlan {
    bool runWouldStart = false;
    std::string reason;                    // the first check that fails, in one line
    std::optional<Message> message;        // what an attended run shows for it
    std::vector<std::string> notes;        // what an attended run would ask
    std::vector<std::string> warnings;     // free space; never a refusal
    std::vector<std::string> replacedZips; // of the set's name, already in the zip folder
    std::vector<PlannedZip> zips;          // one a volume, in order; up to the upper count
    int countLow = 0;                      // zips (or volumes) at least
    int countHigh = 0;                     // and at most
    uint64_t sourceBytes = 0;
    uint64_t releaseBytes = 0; // estimated, zips or volumes

    bool countCertain() const { return countLow == countHigh; }
};

struct PlanPorts {
    const ProgramPlaces& places;
    const ProcessRunner& processes;
    DriveInfo& drives;
    std::tm today; // the date of a "$" run's names
};

// state is the run's (launch mode, zip comment, source size as the
// measurement gave it); source the measured figures.
ReleasePlan PlanRelease(const PackagingJob& job, const JobState& state, const TreeTotals& source,
                        const PlanPorts& ports);

// The archive's volume names in order for a set of count volumes.
std::vector<std::string> PlannedVolumeNames(Archiver archiver, const std::string& archiveName,
                                            const std::string& extension, int count);

} // namespace zarvo
