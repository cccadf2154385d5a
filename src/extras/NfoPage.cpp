#include "extras/NfoPage.h"

#include "extras/EditorFiles.h"

namespace zarvo {

void BrowseNfo(PackagingJob& job, Dialogs& dialogs)
{
    FileDialogRequest request;
    request.fileName = "*.nfo";
    request.flags = 4;
    request.filter = "A nfo (*.nfo)|*.nfo|";
    request.filterIndex = 2;
    request.title = "Add *.nfo";
    request.initDir = job.dizPath();
    job.setNfoPath(dialogs.showOpen(request).value_or(""));
}

Outcome CreateNfo(PackagingJob& job, const ProgramPlaces& places, Dialogs& dialogs, Launcher& launcher)
{
    const auto file = CreateInTempAndEdit("About.nfo", places, dialogs, launcher);
    if (!file) {
        Outcome out;
        out.message = errorMessage(kTempFileUnwritable, Icon::Stop);
        return out;
    }
    job.setNfoPath(*file);
    return Outcome::none();
}

void EditNfo(const PackagingJob& job, Launcher& launcher)
{
    EditIfSet(job.nfoPath(), launcher);
}

void BrowseExtra(PackagingJob& job, Dialogs& dialogs, decltype(FolderDialogRequest::selectionChanged) folderStatus)
{
    switch (job.extraKind()) {
    case ExtraKind::File: {
        FileDialogRequest request;
        request.fileName = "*.*";
        request.flags = 4;
        request.filter = "Extra file (*.*)|*.*|";
        request.filterIndex = 2;
        request.title = "Add extra file";
        request.initDir = job.nfoPath();
        job.setExtraPath(dialogs.showOpen(request).value_or(""));
        return;
    }
    case ExtraKind::Directory: {
        FolderDialogRequest request;
        request.prompt = "Extra directory of files to add to Zip";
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
