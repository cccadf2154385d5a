#pragma once
// Making a new diz or nfo in the temp folder for the editor.

#include <functional>
#include <optional>
#include <string>

#include "job/Outcome.h"

#include "platform/Dialogs.h"
#include "platform/Launcher.h"
#include "platform/ProgramPlaces.h"

namespace zarvo {

inline const char* const kSaveInEditorHint = "Choose 'Save' when finished in your editor, not 'save as'";
inline const char* const kTempFileUnwritable = "The file can't be made in the temp folder";

struct MadeForEditor {
    std::optional<std::string> file; // nothing: it could not be made
    LaunchResult launched;
};

// Tells the user how to save, makes `name` in the temp folder (an existing
// file is kept as it is) and opens it in the editor.
MadeForEditor CreateInTempAndEdit(const std::string& name, const ProgramPlaces& places, Dialogs& dialogs,
                                  Launcher& launcher);

// CreateInTempAndEdit for a page's Create button: the path made goes to
// `chosen`; a file that cannot be made is a stop message, an editor that
// cannot be started an error box.
Outcome CreateInTempAndChoose(const std::string& name, const ProgramPlaces& places, Dialogs& dialogs,
                              Launcher& launcher, const std::function<void(const std::string&)>& chosen);

// Opens the path in the editor; nothing when it is empty. An error box
// when no editor could be started.
Outcome EditIfSet(const std::string& path, Launcher& launcher);

} // namespace zarvo
