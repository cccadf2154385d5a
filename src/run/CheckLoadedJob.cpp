#include "run/CheckLoadedJob.h"

#include <optional>
#include <string>

#include "job/FileKinds.h"
#include "job/SkipEntries.h"
#include "run/JobRules.h"

namespace zarvo {

namespace {

bool isFolderOrRegularFile(const std::string& path)
{
    return IsFolder(path) || IsRegularFile(path);
}

Outcome finding(Page page, const std::string& reason, Focus focus = Focus::None)
{
    Outcome out = Outcome::showPage(page, focus);
    out.reason = reason;
    return out;
}

Outcome finding(const RuleBreach& breach)
{
    return finding(breach.page, breach.reason, breach.focus);
}

// An empty name only shows its box. A name that breaks a rule is emptied
// and its box shown in an attended check; an unattended one gets the
// reason alone.
Outcome archiveNameFinding(PackagingJob& job, const RuleBreach& breach, bool unattended)
{
    if (job.archiveName().empty())
        return finding(breach);
    Outcome out;
    out.reason = breach.reason;
    if (unattended)
        return out;
    out.message = breach.message;
    job.setArchiveName("");
    out.page = breach.page;
    out.focus = breach.focus;
    return out;
}

// Each finding names the path that was looked for.
std::optional<Outcome> checkSource(PackagingJob& job)
{
    const std::string source = job.resolved(job.sourcePath());
    if (isFolderOrRegularFile(source))
        return std::nullopt;
    const auto missing = SourceMissing(job);
    const std::string reason = missing ? missing->reason : NotThereReason("source", source);
    if (!job.sourcePath().empty())
        job.setSourcePath("");
    job.setSkipList("");
    return finding(Page::Source, reason);
}

std::optional<Outcome> checkSkipEntries(PackagingJob& job, bool unattended)
{
    for (const auto& entry : SkipEntries(job.skipList())) {
        if (const auto broken = SkipEntryBroken(job, entry)) {
            job.setSkipList("");
            Outcome out = finding(*broken);
            if (!unattended)
                out.message = broken->message;
            return out;
        }
    }
    return std::nullopt;
}

std::optional<Outcome> checkDiz(PackagingJob& job, bool unattended)
{
    if (const auto missing = DizMissing(job))
        return finding(*missing);
    if (const std::string diz = job.resolved(job.dizPath()); !IsRegularFile(diz)) {
        const std::string reason = NotThereReason("diz", diz);
        job.setDizPath("");
        return finding(Page::Diz, reason);
    }
    if (const auto empty = DizNumberingBoxEmpty(job))
        return unattended ? Outcome::end(empty->reason) : finding(*empty);
    return std::nullopt;
}

std::optional<Outcome> checkNfoAndExtra(PackagingJob& job)
{
    if (const auto missing = NfoMissing(job))
        return finding(*missing);
    if (const std::string nfo = job.resolved(job.nfoPath()); !IsRegularFile(nfo))
        return finding(Page::Nfo, NotThereReason("nfo", nfo));
    const std::string extra = job.resolved(job.extraPath());
    const bool extraMissing = (job.extraKind() == ExtraKind::File && !IsRegularFile(extra)) ||
                              (job.extraKind() == ExtraKind::Directory && !isFolderOrRegularFile(extra));
    if (!extra.empty() && extraMissing) {
        const std::string reason = NotThereReason("extra", extra);
        job.setExtraPath("");
        return finding(Page::Nfo, reason);
    }
    return std::nullopt;
}

std::optional<Outcome> checkZipFolder(PackagingJob& job)
{
    if (const auto missing = ZipFolderMissing(job))
        return finding(*missing);
    if (const std::string zipFolder = job.resolved(job.zipFolder()); !IsFolder(zipFolder)) {
        const std::string reason = "the zip folder \"" + zipFolder + "\" does not exist";
        job.setZipFolder("");
        return finding(Page::Zip, reason);
    }
    return std::nullopt;
}

// The pages of a job that makes zips, in their order.
std::optional<Outcome> checkZipPages(PackagingJob& job, bool unattended)
{
    if (auto found = checkSkipEntries(job, unattended))
        return found;
    if (auto found = checkDiz(job, unattended))
        return found;
    if (auto found = checkNfoAndExtra(job))
        return found;
    return checkZipFolder(job);
}

} // namespace

Outcome CheckLoadedJob(PackagingJob& job, JobState& state, const ProgramPlaces& places, Launcher& launcher,
                       DizTestFiles files)
{
    state.session.jobComplete = false;
    const bool unattended = isUnattended(state.session.launchMode);

    if (auto found = checkSource(job))
        return *found;
    if (job.wrapInZips())
        if (auto found = checkZipPages(job, unattended))
            return *found;
    if (const auto broken = ArchiveNameBroken(job))
        return archiveNameFinding(job, *broken, unattended);
    if (auto failure = DizNumberingFailure(job, state, places, launcher, files)) {
        failure->page = Page::Diz;
        return *failure;
    }

    state.session.jobComplete = true;
    return Outcome::none();
}

} // namespace zarvo
