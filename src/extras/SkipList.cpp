#include "extras/SkipList.h"

#include "analysis/DriveSpace.h"
#include "job/BrowseStart.h"
#include "platform/TextFile.h"

namespace zarvo {

namespace {

// "/a/b/" and "/a/b" name the same folder; the root stays "/".
std::string withoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Both skip Browses start in the source folder.
std::string sourceStart(const PackagingJob& job)
{
    return BrowseStartFolder(job.sourcePath(), "", job.resolveFrom()).string();
}

Outcome lineBreakRefused()
{
    Outcome refused;
    refused.message = errorMessage(kLineBreakInSkipPath);
    return refused;
}

} // namespace

std::string SkipFolderEntry(const std::string& folder)
{
    return folder + (!folder.empty() && folder.back() == '/' ? "*.*" : "/*.*");
}

bool IsWithinSource(const std::string& file, const std::string& source)
{
    return file.compare(0, source.size(), source) == 0;
}

bool AddSkipFolder(PackagingJob& job, const std::string& folder)
{
    if (folder.empty() || HoldsLineBreak(folder) ||
        withoutTrailingSlash(folder) == withoutTrailingSlash(job.resolved(job.sourcePath())))
        return false;
    job.setSkipList(job.skipList() + SkipFolderEntry(folder) + kCrLf);
    return true;
}

Outcome AddSkipFile(PackagingJob& job, const std::string& file)
{
    if (file.empty())
        return Outcome::none();
    if (!IsWithinSource(file, job.resolved(job.sourcePath()))) {
        Outcome refused;
        refused.message = errorMessage("Path isn't within source path");
        return refused;
    }
    if (HoldsLineBreak(file))
        return lineBreakRefused();
    job.setSkipList(job.skipList() + file + kCrLf);
    return Outcome::none();
}

Outcome BrowseSkipEntry(PackagingJob& job, const JobState& state, SkipKind kind, Dialogs& dialogs, DriveInfo& drives)
{
    if (job.sourcePath().empty()) {
        Outcome o = Outcome::showPage(Page::Source);
        o.message = errorMessage("You must pick a source drive or directory first");
        return o;
    }
    if (kind == SkipKind::SubFolder) {
        const auto folder = dialogs.browseFolder(FolderRequest("Directory to skip", sourceStart(job), state, drives));
        if (folder && HoldsLineBreak(*folder))
            return lineBreakRefused();
        if (folder)
            AddSkipFolder(job, *folder);
        return Outcome::none();
    }
    const FileDialogRequest request{
        .fileName = "*.*",
        .filter = "Skip file (*.*)|*.*|",
        .filterIndex = 2,
        .title = "Add skip file",
        .initDir = sourceStart(job),
    };
    const auto file = dialogs.showOpen(request);
    if (!file)
        return Outcome::none();
    return AddSkipFile(job, *file);
}

void ClearSkipList(PackagingJob& job)
{
    job.setSkipList("");
}

} // namespace zarvo
