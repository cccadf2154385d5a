#pragma once
// Script files (".rip"): fifteen fields of the job, one to a line behind
// fixed keys. The reader takes every value from a fixed character position
// and never compares a key.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "job/JobState.h"
#include "job/Outcome.h"
#include "job/PackagingJob.h"
#include "platform/Clock.h"

namespace zarvo {

inline const char* const kScriptError = "Error in Zarvo script";
inline const char* const kScriptHeader = "Zarvo32 script - ";
// A script is a short text; anything larger is not one.
inline constexpr std::uintmax_t kMaxScriptBytes = 16u * 1024u * 1024u;

// The lines of the script as written, each without its CR LF. The skip
// block is one element: the skip list as it stands, whose own line ends
// are kept, so that the block always ends with an empty line.
std::vector<std::string> ScriptLines(const PackagingJob& job, const std::tm& now);

// Writes the job to a new file (an existing one is replaced safely: a
// failed save leaves it whole), every line with CR LF and the clock's date
// and time in the header. False when the file could not be written
// completely.
bool WriteScript(const PackagingJob& job, const std::filesystem::path& path, Clock& clock);

struct ScriptReadResult {
    bool ok = false;
    // The failing line (1-based); 0 when the file could not be opened.
    int failedLine = 0;
    // One line saying why reading failed, empty when it did not.
    std::string reason;
    // What the window shows: the error message with the reason below it, in
    // the interactive mode only.
    Outcome outcome;
};

// Reads the script named by state.session.scriptPath into the job. Each field
// is set as soon as its line is read, through the job's setters, so the
// window's reactions run as for a user's edit. On a failure the fields set
// before the failing line keep their new values and the later ones their old
// values. Only a regular file of at most kMaxScriptBytes is read, and a line
// holding a NUL byte is a failure. The paths are kept as the script gives
// them, so that a save writes them back unchanged; once the file is open, the
// job takes a relative one from the script's own folder (ScriptPathsFolder: a
// relative script path is taken from startFolder).
ScriptReadResult ReadScript(PackagingJob& job, const JobState& state, const std::filesystem::path& startFolder);

// The lines as a script file holds them: each ended with CR LF.
std::string ScriptText(const std::vector<std::string>& lines);

// Reads a script's text (ScriptText of its lines) into the job as
// ReadScript reads a file, the relative paths taken from resolveFrom; on a
// failure the reason names the failing line. Nothing is shown: the caller
// says where the text came from.
ScriptReadResult ReadScriptText(PackagingJob& job, const std::string& text, const std::filesystem::path& resolveFrom);

} // namespace zarvo
