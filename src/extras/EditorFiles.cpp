#include "extras/EditorFiles.h"

#include "extras/WorkFiles.h"
#include "job/LaunchOutcome.h"

namespace zarvo {

MadeForEditor CreateInTempAndEdit(const std::string& name, const ProgramPlaces& places, Dialogs& dialogs,
                                  Launcher& launcher)
{
    // The hint box carries no title of its own.
    dialogs.message(Message{"", kSaveInEditorHint, Icon::None, Buttons::Ok});
    const auto file = ensureTempFile(places, name);
    if (!file)
        return {};
    return {file->string(), launcher.openInEditor(file->string())};
}

Outcome CreateInTempAndChoose(const std::string& name, const ProgramPlaces& places, Dialogs& dialogs,
                              Launcher& launcher, const std::function<void(const std::string&)>& chosen)
{
    const MadeForEditor made = CreateInTempAndEdit(name, places, dialogs, launcher);
    if (!made.file) {
        Outcome out;
        out.message = errorMessage(kTempFileUnwritable, Icon::Stop);
        return out;
    }
    chosen(*made.file);
    return OutcomeOfLaunch(*made.file, made.launched);
}

Outcome EditIfSet(const std::string& path, Launcher& launcher)
{
    if (path.empty())
        return Outcome::none();
    return OutcomeOfLaunch(path, launcher.openInEditor(path));
}

} // namespace zarvo
