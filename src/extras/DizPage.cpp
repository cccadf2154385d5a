#include "extras/DizPage.h"

#include "extras/DizNumbering.h"
#include "extras/EditorFiles.h"
#include "job/BrowseStart.h"

namespace zarvo {

Outcome BrowseDiz(PackagingJob& job, const ProgramPlaces& places, Dialogs& dialogs)
{
    const FileDialogRequest request{
        .fileName = "*.diz",
        .filter = "File_id.diz (file_id.diz)|file_id.diz|",
        .filterIndex = 2,
        .title = "Add file_id.diz",
        .initDir = BrowseStartFolder(job.dizPath(), job.sourcePath(), job.resolveFrom()).string(),
    };

    const auto chosen = dialogs.showOpen(request);
    if (!chosen) {
        job.setDizPath("");
        return Outcome::none();
    }
    job.setDizPath(*chosen);
    if (job.dizPath().empty() || CopyDizToWorking(job, places))
        return Outcome::none();
    job.setDizPath("");
    Outcome out;
    out.message = errorMessage(kDizFromProgramFolder, Icon::Stop);
    return out;
}

Outcome CreateDiz(PackagingJob& job, const ProgramPlaces& places, Dialogs& dialogs, Launcher& launcher)
{
    return CreateInTempAndChoose("file_id.diz", places, dialogs, launcher,
                                 [&job](const std::string& path) { job.setDizPath(path); });
}

Outcome EditDiz(const PackagingJob& job, Launcher& launcher)
{
    return EditIfSet(job.resolved(job.dizPath()), launcher);
}

Outcome TestDizButton(const PackagingJob& job, JobState& state, const ProgramPlaces& places, Launcher& launcher)
{
    state.session.dizTestShowsResult = true;
    Outcome out = TestDizNumbering(job, state, places, launcher);
    state.session.dizTestShowsResult = false;
    return out;
}

} // namespace zarvo
