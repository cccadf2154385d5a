#pragma once
// The archiver's command line, built from the job without starting
// anything: switches, the archive file and the line itself.

#include <filesystem>
#include <string>

#include "analysis/VolumePlan.h"
#include "job/PackagingJob.h"
#include "platform/ProgramPlaces.h"

namespace zarvo {

// Program names as the command line gives them; the process runner finds
// them in the program's folder or on PATH.
inline constexpr const char* kRarProgram = "rar";
inline constexpr const char* kAceProgram = "ace";

const char* ArchiverProgram(Archiver archiver);

// Where to get the archiver when it cannot be found, and the other choice:
// the Zip page's option attended, the command line's option unattended.
std::string MissingArchiverHint(Archiver archiver, bool unattended);

// " -m3"
std::string CompressionSwitch(int compression);

// The plan's volume switch followed by the compression switch.
std::string ArchiverSwitches(Archiver archiver, const VolumePlan& volumes, int compression);

// A word of the command line that would fall apart at a blank is put in
// double quotes (folders on this platform may hold blanks).
std::string KeptAsOneWord(const std::string& word);

// "-x@" + the skip file, one word.
std::string SkipSwitch(const ProgramPlaces& places);

// WorkFolder + "/" + ArchiveName + ArchiveExtension.
std::string ArchiveFile(const std::filesystem::path& workFolder, const std::string& archiveName,
                        const std::string& extension);

// The source text RAR is given: the panel's text in double quotes.
std::string QuotedSource(const std::string& source);

// The source text ace is given: the source itself, in double quotes when
// it holds a blank, so that the runner hands it on as one word with every
// blank it holds ("two  spaces" would otherwise reach ace as two words).
std::string AceSource(const std::string& source);

// Plain concatenation; the line ends in a space when there is no skip
// switch. For RAR, sourceText is the quoted source; for ACE, AceSource.
std::string RarCommandLine(const std::string& switches, const std::string& archiveFile, const std::string& sourceText,
                           const std::string& skipSwitch);
std::string AceCommandLine(const std::string& switches, const std::string& archiveFile, const std::string& sourceText,
                           const std::string& skipSwitch);

// A double quote would regroup the words of the command line: text holding
// one cannot be handed on safely.
bool HoldsDoubleQuote(const std::string& text);

// Only an absolute path goes on the command line: a relative one could
// begin with "-" and be read as a switch.
bool IsAbsolutePath(const std::string& path);

} // namespace zarvo
