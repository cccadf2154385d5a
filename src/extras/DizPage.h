#pragma once
// The buttons of the Diz page: what each decides; the window applies it.

#include "job/JobState.h"
#include "job/Outcome.h"
#include "job/PackagingJob.h"
#include "platform/Dialogs.h"
#include "platform/Launcher.h"
#include "platform/ProgramPlaces.h"

namespace zarvo {

// Said of a diz that is the working copy itself (in the working copies'
// folder), which copying would empty.
inline const char* const kDizFromProgramFolder = "The file_id.diz can't be from your application directory";

// Browse: choose an existing diz and copy it to the working diz. Cancel
// empties the diz field; a diz that cannot be copied is refused.
Outcome BrowseDiz(PackagingJob& job, const ProgramPlaces& places, Dialogs& dialogs);

// Create: a new (or the existing) file_id.diz in the temp folder, opened in
// the editor and made the job's diz.
Outcome CreateDiz(PackagingJob& job, const ProgramPlaces& places, Dialogs& dialogs, Launcher& launcher);

// Edit: the job's diz in the editor.
Outcome EditDiz(const PackagingJob& job, Launcher& launcher);

// Test: the numbering test, showing its result in the editor.
Outcome TestDizButton(const PackagingJob& job, JobState& state, const ProgramPlaces& places, Launcher& launcher);

} // namespace zarvo
