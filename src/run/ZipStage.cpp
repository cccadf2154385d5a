#include "run/ZipStage.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <system_error>

#include "extras/DizNumbering.h"
#include "extras/Nfo.h"
#include "extras/SettingsFile.h"
#include "extras/ZipCommentFile.h"
#include "platform/TextFile.h"
#include "run/RunAbort.h"
#include "run/RunProgress.h"
#include "run/ZipNames.h"

namespace zarvo {

namespace fs = std::filesystem;

namespace {

ZipStageResult zipFailure(std::string reason) { return {ZipStageEnd::ZipFailure, std::move(reason)}; }
ZipStageResult runFailure(std::string reason) { return {ZipStageEnd::RunFailure, std::move(reason)}; }

// An abort stops the stage before its next step, whichever it is.
std::optional<ZipStageResult> stopIfAborted(const JobState& state)
{
    if (!state.abortRequested)
        return std::nullopt;
    return zipFailure(AbortReason(state));
}

// An item whose name the zip already holds takes the earlier one's place,
// as adding it to the zip did. Only the first `searched` items can hold
// the name (the files of one folder have names of their own).
void addItem(std::vector<ZipItem>& items, ZipItem item, size_t searched = SIZE_MAX)
{
    const auto last = items.begin() + static_cast<std::ptrdiff_t>(std::min(searched, items.size()));
    const auto same =
        std::find_if(items.begin(), last, [&](const ZipItem& i) { return i.entryName == item.entryName; });
    if (same != last)
        same->path = std::move(item.path);
    else
        items.push_back(std::move(item));
}

void addFile(std::vector<ZipItem>& items, const fs::path& file, size_t searched = SIZE_MAX)
{
    addItem(items, {file.string(), file.filename().string()}, searched);
}

// A working copy takes the mode of the user's file it was made from, and
// its time too when its bytes are the user's.
void addWorkingCopy(std::vector<ZipItem>& items, const fs::path& copy, const std::string& userFile)
{
    const auto userBytes = readBytes(userFile);
    const bool changed = !userBytes || readBytes(copy) != userBytes;
    addItem(items, {copy.string(), copy.filename().string(), userFile, changed});
}

// The extra file itself, or every plain file of the extra folder in name
// order; a folder that cannot be listed or holds no file is a failure.
std::optional<ZipStageResult> addExtra(const PackagingJob& job, std::vector<ZipItem>& items)
{
    if (job.extraIsFile()) {
        addFile(items, job.extraPath());
        return std::nullopt;
    }
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(job.extraPath(), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            files.push_back(it->path());
    if (ec)
        return zipFailure("cannot list the extra folder " + job.extraPath() + ": " + ec.message());
    if (files.empty())
        return zipFailure("the extra folder " + job.extraPath() + " holds no file");
    std::sort(files.begin(), files.end());
    const size_t before = items.size();
    for (const auto& f : files)
        addFile(items, f, before);
    return std::nullopt;
}

// The diz, and the nfo and the extra where this zip gets them; the working
// copies are written first.
std::optional<ZipStageResult> addReleaseFiles(RunContext& run, std::vector<ZipItem>& items)
{
    const bool dizWritten = run.job.dizAutoNumber() ? WriteNumberedDiz(run.job, run.state, run.places)
                                                    : CopyDizToWorking(run.job, run.places);
    if (!dizWritten)
        return runFailure("cannot write the working diz from " + run.job.dizPath());
    addWorkingCopy(items, run.places.workingDiz(), run.job.dizPath());

    const bool extrasHere = run.job.extraFirstZipOnly() == 0 || run.state.zipIndex == 1;
    if (!extrasHere)
        return std::nullopt;
    if (!PrepareNfo(run.job, run.state, run.places))
        return runFailure("cannot prepare the nfo copy of " + run.job.nfoPath());
    addWorkingCopy(items, run.places.workingNfo(run.state.nfoFileName), run.job.nfoPath());
    if (!run.job.extraPath().empty())
        return addExtra(run.job, items);
    return std::nullopt;
}

// The comment file's bytes, read once so that every zip gets the same; the
// file may have changed since the run's checks, so the same rule holds here.
std::optional<ZipStageResult> readComment(const JobState& state, std::string& comment)
{
    if (!state.zipCommentOn)
        return std::nullopt;
    ZipCommentCheck check = CheckZipCommentFile(state.zipCommentPath);
    switch (check.fault) {
    case ZipCommentFault::None:
        comment = std::move(check.bytes);
        return std::nullopt;
    case ZipCommentFault::Missing: {
        std::error_code ec;
        static_cast<void>(fs::file_size(state.zipCommentPath, ec));
        return zipFailure("cannot read the zip comment " + state.zipCommentPath + (ec ? ": " + ec.message() : ""));
    }
    case ZipCommentFault::TooLarge:
        return zipFailure("the zip comment " + state.zipCommentPath + " is longer than " +
                          std::to_string(kMaxZipCommentBytes) + " bytes");
    case ZipCommentFault::HoldsEndSignature:
        break;
    }
    return zipFailure("the zip comment " + state.zipCommentPath + " holds the zip end signature PK 05 06");
}

} // namespace

ZipStageResult RunZipStage(RunContext& run, const fs::path& workFolder, const std::vector<std::string>& volumes,
                           ZipWriter& writer, Clock& clock)
{
    run.view.setBusyPointer(true);
    run.view.processEvents();
    run.view.setListBarEnabled(false);
    run.view.setBusyPointer(true);

    if (auto aborted = stopIfAborted(run.state))
        return *aborted;
    std::string comment;
    if (auto failed = readComment(run.state, comment))
        return *failed;
    const std::string zipFolder = ZipFolderBase(run.job.zipFolder());
    const std::string archiveName = run.job.archiveName();
    writer.removeUnfinished(zipFolder.empty() ? "/" : zipFolder,
                            [&](const std::string& zipName) { return IsZipOfArchive(zipName, archiveName); });

    const ZipEvents events = ProgressEvents(run.view);
    const int zipCount = run.state.zipCount;
    // Taken once: every zip of a release carries the same date, also when
    // the run passes midnight.
    const std::string dateStamp = DateStamp(run.state.launchMode, clock.now());
    const auto baseNameOf = [&](size_t k) {
        const int zipIndex = static_cast<int>(k + 1);
        return ZipBaseName(archiveName, dateStamp,
                           ZipNumberText(zipIndex, zipCount, run.job.volumeSize(), run.state.threeDigitNumbers));
    };

    for (size_t k = 0; k < volumes.size();) {
        if (auto aborted = stopIfAborted(run.state))
            return *aborted;
        run.state.zipIndex = static_cast<int16_t>(k + 1);
        const std::string baseName = baseNameOf(k);
        // A set made as one archive has one zip name for every file the
        // archiver wrote: they all go into that zip.
        size_t end = k + 1;
        while (end < volumes.size() && baseNameOf(end) == baseName)
            ++end;

        run.view.setZipNameLabel(ZipNameLabel(baseName));
        run.view.setZipCountLabel(ZipCountLabel(run.state.zipIndex, zipCount));

        std::vector<ZipItem> items;
        addFile(items, workFolder / volumes[k]);
        if (auto failed = addReleaseFiles(run, items))
            return *failed;
        for (size_t j = k + 1; j < end; ++j)
            addFile(items, workFolder / volumes[j]);

        const std::string next = end < volumes.size() ? (workFolder / volumes[end]).string() : std::string();
        const ZipRequest request{ZipBasePath(run.job.zipFolder(), baseName) + ".zip", items, comment, next};
        const ZipWriteResult written = writer.write(request, events);
        // An abort during the write, or after its last step: a zip written
        // whole stays, and so do its volumes.
        if (auto aborted = stopIfAborted(run.state))
            return *aborted;
        if (!written.written())
            return zipFailure(written.reason);

        // The writer has checked the zip against each volume in it.
        for (size_t j = k; j < end; ++j) {
            std::error_code ec;
            if (!fs::remove(workFolder / volumes[j], ec) || ec)
                return runFailure("cannot delete the volume " + (workFolder / volumes[j]).string());
        }
        run.view.setProgressValue(0);
        k = end;
    }
    return {ZipStageEnd::Complete, {}, dateStamp};
}

} // namespace zarvo
