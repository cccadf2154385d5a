#include "extras/NfoPage.h"

#include "extras/EditorFiles.h"
#include "job/BrowseStart.h"

namespace zarvo {

void BrowseNfo(PackagingJob& job, Dialogs& dialogs)
{
    const FileDialogRequest request{
        .fileName = "*.nfo",
        .filter = "A nfo (*.nfo)|*.nfo|",
        .filterIndex = 2,
        .title = "Add *.nfo",
        .initDir = BrowseStartFolder(job.nfoPath(), job.dizPath(), job.resolveFrom()).string(),
    };
    job.setNfoPath(dialogs.showOpen(request).value_or(""));
}

Outcome CreateNfo(PackagingJob& job, const ProgramPlaces& places, Dialogs& dialogs, Launcher& launcher)
{
    return CreateInTempAndChoose("About.nfo", places, dialogs, launcher,
                                 [&job](const std::string& path) { job.setNfoPath(path); });
}

Outcome EditNfo(const PackagingJob& job, Launcher& launcher)
{
    return EditIfSet(job.resolved(job.nfoPath()), launcher);
}

void BrowseExtra(PackagingJob& job, Dialogs& dialogs, decltype(FolderDialogRequest::selectionChanged) folderStatus)
{
    switch (job.extraKind()) {
    case ExtraKind::File: {
        const FileDialogRequest request{
            .fileName = "*.*",
            .filter = "Extra file (*.*)|*.*|",
            .filterIndex = 2,
            .title = "Add extra file",
            .initDir = BrowseStartFolder(job.extraPath(), job.nfoPath(), job.resolveFrom()).string(),
        };
        job.setExtraPath(dialogs.showOpen(request).value_or(""));
        return;
    }
    case ExtraKind::Directory: {
        FolderDialogRequest request;
        request.prompt = "Extra directory of files to add to Zip";
        request.startFolder = BrowseStartFolder(job.extraPath(), "", job.resolveFrom()).string();
        request.selectionChanged = std::move(folderStatus);
        if (const auto folder = dialogs.browseFolder(request))
            job.setExtraPath(*folder);
        return;
    }
    case ExtraKind::Unset:
        return;
    }
}

} // namespace zarvo
