#include "run/JobRules.h"

#include "job/ArchiveNameRule.h"
#include "job/SkipEntries.h"

namespace zarvo {

namespace {

std::optional<RuleBreach> breachIf(bool broken, Page page, std::string reason, Focus focus = Focus::None)
{
    if (!broken)
        return std::nullopt;
    return RuleBreach{page, focus, std::move(reason), std::nullopt};
}

} // namespace

std::optional<RuleBreach> SourceMissing(const PackagingJob& job)
{
    return breachIf(job.sourcePath().empty(), Page::Source, "the job has no source");
}

std::optional<RuleBreach> DizMissing(const PackagingJob& job)
{
    return breachIf(job.dizPath().empty(), Page::Diz, "the job has no diz");
}

std::optional<RuleBreach> NfoMissing(const PackagingJob& job)
{
    return breachIf(job.nfoPath().empty(), Page::Nfo, "the job has no nfo");
}

std::optional<RuleBreach> ZipFolderMissing(const PackagingJob& job)
{
    return breachIf(job.zipFolder().empty(), Page::Zip, "the job has no zip folder");
}

std::optional<RuleBreach> DizNumberingBoxEmpty(const PackagingJob& job)
{
    if (!job.dizAutoNumber())
        return std::nullopt;
    if (job.dizColumn().empty())
        return RuleBreach{Page::Diz, Focus::DizColumn, "the diz numbering has no column", std::nullopt};
    return breachIf(job.dizLine().empty(), Page::Diz, "the diz numbering has no line", Focus::DizLine);
}

std::optional<RuleBreach> ArchiveNameBroken(const PackagingJob& job)
{
    if (job.archiveName().empty())
        return RuleBreach{Page::Zip, Focus::ArchiveName, "the job has no archive name", std::nullopt};
    switch (ArchiveNameFault(job.archiveName())) {
    case NameFault::None:
        break;
    case NameFault::Space:
        // The name may hold control characters too: it is not repeated.
        return RuleBreach{Page::Zip, Focus::ArchiveName, "the archive name holds a space",
                          errorMessage(kSpacesInName, Icon::Exclamation)};
    case NameFault::Path:
        return RuleBreach{Page::Zip, Focus::ArchiveName, "the archive name is not a plain file name",
                          errorMessage(kPathsInName, Icon::Exclamation)};
    case NameFault::Backslash:
        return RuleBreach{Page::Zip, Focus::ArchiveName,
                          "the archive name holds a backslash, which unzip programs take as a folder separator",
                          errorMessage(kBackslashInName, Icon::Exclamation)};
    }
    return std::nullopt;
}

std::optional<RuleBreach> SkipEntryBroken(const PackagingJob& job, const std::string& entry)
{
    // An entry holding a line break would be two entries in the archiver's
    // list, the first of which may skip another file.
    if (HoldsLineBreak(entry))
        return RuleBreach{Page::Skip, Focus::None, "the skip entry \"" + OneLine(entry) + "\" holds a line break",
                          errorMessage(kLineBreakInSkipPath)};
    const std::string resolved = job.resolved(entry);
    return breachIf(!SkipEntryExists(resolved), Page::Skip, "the skip entry \"" + resolved + "\" does not exist");
}

std::optional<Outcome> DizNumberingFailure(const PackagingJob& job, JobState& state, const ProgramPlaces& places,
                                           Launcher& launcher, DizTestFiles files)
{
    if (!job.dizAutoNumber())
        return std::nullopt;
    Outcome test = TestDizNumbering(job, state, places, launcher, files);
    if (state.session.dizTestPassed)
        return std::nullopt;
    return test;
}

} // namespace zarvo
