#pragma once
// The rules a job keeps, each told once with its one reason: the check
// after a load and the checks before a run both ask them, each in its own
// order and each with its own way of showing a broken one.

#include <optional>
#include <string>

#include "extras/DizNumbering.h"
#include "job/JobState.h"
#include "job/Outcome.h"
#include "job/PackagingJob.h"
#include "platform/Launcher.h"
#include "platform/ProgramPlaces.h"

namespace zarvo {

inline const char* const kSpacesInName = "Spaces aren't allowed in filename";
inline const char* const kPathsInName = "Paths aren't allowed in filename";
inline const char* const kBackslashInName = "Backslashes aren't allowed in filename";

// A broken rule: the page (and box) of the value, the one line saying why,
// and the message box an attended check shows, if the rule has one.
struct RuleBreach {
    Page page = Page::None;
    Focus focus = Focus::None;
    std::string reason;
    std::optional<Message> message;
};

// The values a job that makes zips cannot do without, each on its page.
std::optional<RuleBreach> SourceMissing(const PackagingJob& job);
std::optional<RuleBreach> DizMissing(const PackagingJob& job);
std::optional<RuleBreach> NfoMissing(const PackagingJob& job);
std::optional<RuleBreach> ZipFolderMissing(const PackagingJob& job);

// Numbering on needs both the column and the line box.
std::optional<RuleBreach> DizNumberingBoxEmpty(const PackagingJob& job);

// Given, with no space, and one plain file name without a backslash
// (ArchiveNameFault).
std::optional<RuleBreach> ArchiveNameBroken(const PackagingJob& job);

// A skip entry of the job holds no line break and, taken from the job's
// folder, names something.
std::optional<RuleBreach> SkipEntryBroken(const PackagingJob& job, const std::string& entry);

// With numbering on, the numbering test (TestDizNumbering): nothing when it
// passed, else its outcome with the one reason.
std::optional<Outcome> DizNumberingFailure(const PackagingJob& job, JobState& state, const ProgramPlaces& places,
                                           Launcher& launcher, DizTestFiles files);

} // namespace zarvo
