#include "extras/EditorFiles.h"

#include "extras/WorkFiles.h"

namespace zarvo {

std::optional<std::string> CreateInTempAndEdit(const std::string& name, const ProgramPlaces& places, Dialogs& dialogs,
                                               Launcher& launcher)
{
    // The hint box carries no title of its own.
    dialogs.message(Message{"", kSaveInEditorHint, Icon::None, Buttons::Ok});
    const auto file = ensureTempFile(places, name);
    if (!file)
        return std::nullopt;
    launcher.openInEditor(file->string());
    return file->string();
}

Outcome CreateInTempAndChoose(const std::string& name, const ProgramPlaces& places, Dialogs& dialogs,
                              Launcher& launcher, const std::function<void(const std::string&)>& chosen)
{
    const auto file = CreateInTempAndEdit(name, places, dialogs, launcher);
    if (!file) {
        Outcome out;
        out.message = errorMessage(kTempFileUnwritable, Icon::Stop);
        return out;
    }
    chosen(*file);
    return Outcome::none();
}

void EditIfSet(const std::string& path, Launcher& launcher)
{
    if (!path.empty())
        launcher.openInEditor(path);
}

} // namespace zarvo
