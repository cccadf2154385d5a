#pragma once
// The fixed places of the program: its own folder and the work files that
// live there. Tests point programDir at a temporary folder.

#include <filesystem>
#include <string>

namespace zarvo {

struct ProgramPlaces {
    std::filesystem::path programDir; // folder of the executable
    std::filesystem::path homeDir;    // the default work drive
    // The folder the program was started in: relative paths of a script are
    // taken from there. Empty when it could not be told.
    std::filesystem::path startFolder;

    // Where this copy writes its work files; copies of one such folder
    // share them, so only one of them may be open.
    std::filesystem::path writableDir() const { return programDir; }

    std::filesystem::path skipFile() const { return programDir / "skip.txt"; }
    std::filesystem::path sizeReport() const { return programDir / "size.txt"; }
    std::filesystem::path dizTestCopy() const { return programDir / "~zarvo.diz"; }
    // What the archiver wrote on its standard output and standard error.
    std::filesystem::path archiverOutput() const { return programDir / "archiver.txt"; }
    std::filesystem::path archiverErrors() const { return programDir / "archiver-errors.txt"; }
    std::filesystem::path workingDiz() const { return programDir / "file_id.diz"; }
    std::filesystem::path workingNfo(const std::string& nfoFileName) const { return programDir / nfoFileName; }
    std::filesystem::path tempFolder() const { return programDir / "temp"; }
    std::filesystem::path settingsFile() const { return programDir / "Zarvo32.ini"; }
    std::filesystem::path sound(const std::string& name) const { return programDir / name; }
    std::filesystem::path helpFile() const { return programDir / "zarvo32.html"; }

    // The places of the running executable, home from $HOME, the start
    // folder from the current folder (call it at start).
    static ProgramPlaces forExecutable(const std::filesystem::path& executable);
};

} // namespace zarvo
