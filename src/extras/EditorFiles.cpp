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

void EditIfSet(const std::string& path, Launcher& launcher)
{
    if (!path.empty())
        launcher.openInEditor(path);
}

} // namespace zarvo
