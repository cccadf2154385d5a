#pragma once
// The buttons of the Nfo page: what each decides; the window applies it.

#include "job/Outcome.h"
#include "job/PackagingJob.h"
#include "platform/Dialogs.h"
#include "platform/Launcher.h"
#include "platform/ProgramPlaces.h"

namespace zarvo {

// Browse: choose an existing nfo; Cancel empties the nfo field.
void BrowseNfo(PackagingJob& job, Dialogs& dialogs);

// Create: a new (or the existing) About.nfo in the temp folder, opened in
// the editor and made the job's nfo.
Outcome CreateNfo(PackagingJob& job, const ProgramPlaces& places, Dialogs& dialogs, Launcher& launcher);

// Edit: the job's nfo in the editor.
Outcome EditNfo(const PackagingJob& job, Launcher& launcher);

// The extra's Browse: a file dialog while "File" is selected (Cancel
// empties the extra), the folder dialog while "Directory" is (leaving it
// without a choice keeps the extra; an empty folder empties it). The
// folder dialog's status line comes from `folderStatus`, when given.
void BrowseExtra(PackagingJob& job, Dialogs& dialogs,
                 decltype(FolderDialogRequest::selectionChanged) folderStatus = {});

} // namespace zarvo
