/*
 * Joins the rar and ace command lines from parts prepared by the small helpers here. The two line
 * builders quote only the archive file; source text and skip switch must arrive already quoted.
 * Quotes are put around a word without escaping anything inside, so the result holds together only
 * for text where HoldsDoubleQuote is false.
 */
#include "run/ArchiverCommand.h"

namespace zarvo {

const char* ArchiverProgram(Archiver archiver)
{
    return archiver == Archiver::Rar ? kRarProgram : kAceProgram;
}

std::string MissingArchiverHint(Archiver archiver, bool unattended)
{
    if (archiver == Archiver::Rar)
        return std::string("rar was not found: install the package \"rar\" (in Debian's non-free section), or ") +
               (unattended ? "start with --archiver=ace" : "choose Ace on the Zip page");
    return "ace was not found: it comes with Zarvo32 in the program's folder; install Zarvo32 again";
}

std::string CompressionSwitch(int compression)
{
    // The leading blank separates this from the volume switch, which ArchiverSwitches puts
    // directly in front.
    return " -m" + std::to_string(compression);
}

std::string ArchiverSwitches(Archiver archiver, const VolumePlan& volumes, int compression)
{
    return volumes.volumeSwitch(archiver) + CompressionSwitch(compression);
}

std::string KeptAsOneWord(const std::string& word)
{
    return word.find_first_of(" \t") == std::string::npos ? word : "\"" + word + "\"";
}

std::string SkipSwitch(const ProgramPlaces& places)
{
    // The quotes go around switch and path together, as in "-x@/my folder/skip".
    return KeptAsOneWord("-x@" + places.skipFile().string());
}

std::string ArchiveFile(const std::filesystem::path& workFolder, const std::string& archiveName,
                        const std::string& extension)
{
    // The extension brings its own dot. An archiveName beginning with "/" would replace workFolder
    // instead of being added to it.
    return (workFolder / (archiveName + extension)).string();
}

std::string QuotedSource(const std::string& source)
{
    return "\"" + source + "\"";
}

std::string AceSource(const std::string& source)
{
    return KeptAsOneWord(source);
}

std::string RarCommandLine(const std::string& switches, const std::string& archiveFile, const std::string& sourceText,
                           const std::string& skipSwitch)
{
    return std::string(kRarProgram) + " a -r -ep1 " + switches + " -y" + " " + KeptAsOneWord(archiveFile) + " " +
           sourceText + " " + skipSwitch;
}

std::string AceCommandLine(const std::string& switches, const std::string& archiveFile, const std::string& sourceText,
                           const std::string& skipSwitch)
{
    return std::string(kAceProgram) + " a -r -y " + switches + " " + KeptAsOneWord(archiveFile) + " " + sourceText +
           " " + skipSwitch;
}

bool HoldsDoubleQuote(const std::string& text)
{
    return text.find('"') != std::string::npos;
}

bool IsAbsolutePath(const std::string& path)
{
    // Emptiness is tested first because front() must not be called on an empty string.
    return !path.empty() && path.front() == '/';
}

} // namespace zarvo
