#pragma once
// The fixed places of the program: its own folder and the work files that
// live there. Tests point programDir at a temporary folder.

#include <filesystem>
#include <string>

namespace zarvo {

class GroupMembers;

struct ProgramPlaces {
    std::filesystem::path programDir; // folder of the executable
    std::filesystem::path homeDir;    // the default work drive
    // The folder the program was started in: a relative script path is
    // taken from there (but for one handed over by a later start), and so
    // are the relative paths of a job without a script. Empty when it
    // could not be told.
    std::filesystem::path startFolder;
    // The user's own folder for the settings file and the work files when
    // the program folder is not for writing (a system-wide install); empty
    // while they live in the program folder.
    std::filesystem::path dataDir;

    // A file the package lays into the program folder: that folder is then
    // never written, whoever runs the program.
    static constexpr const char* kPackagedMarker = "packaged";

    // Where this copy writes its work files; copies of one such folder
    // share them, so only one of them may be open.
    std::filesystem::path writableDir() const { return dataDir.empty() ? programDir : dataDir; }

    std::filesystem::path skipFile() const { return writableDir() / "skip.txt"; }
    // The links a run leaves out, handed to the archiver as a second list.
    std::filesystem::path leftOutLinksFile() const { return writableDir() / "links.txt"; }
    std::filesystem::path sizeReport() const { return writableDir() / "size.txt"; }
    std::filesystem::path dizTestCopy() const { return writableDir() / "~zarvo.diz"; }
    // What the archiver wrote on its standard output and standard error.
    std::filesystem::path archiverOutput() const { return writableDir() / "archiver.txt"; }
    std::filesystem::path archiverErrors() const { return writableDir() / "archiver-errors.txt"; }
    // The working copies of the diz and the nfo carry the names the zips
    // give them, which come from the user's files: a folder of their own
    // holds them, so that no such name meets a program file.
    std::filesystem::path workingCopies() const { return writableDir() / "work"; }
    std::filesystem::path workingDiz() const { return workingCopies() / "file_id.diz"; }
    std::filesystem::path workingNfo(const std::string& nfoFileName) const { return workingCopies() / nfoFileName; }
    std::filesystem::path tempFolder() const { return writableDir() / "temp"; }
    std::filesystem::path settingsFile() const { return writableDir() / "Zarvo32.ini"; }
    // The scripts opened or saved last, beside the settings file.
    std::filesystem::path recentScriptsFile() const { return writableDir() / "recent.txt"; }
    std::filesystem::path sound(const std::string& name) const { return programDir / name; }
    std::filesystem::path helpFile() const { return programDir / "zarvo32.html"; }

    // One line for the user: where the settings file and the work files are.
    std::string writableDirNote() const;

    // The places of the running executable, home from $HOME, the start
    // folder from the current folder (call it at start). When the program
    // folder is packaged, not writable for this user, or writable for
    // another user too (who could put links at the work files' names), the
    // work files go to $XDG_DATA_HOME/zarvo32 (by default
    // ~/.local/share/zarvo32), which is created here with the user's own
    // rights. groups tells who else is in the program folder's group.
    static ProgramPlaces forExecutable(const std::filesystem::path& executable);
    static ProgramPlaces forExecutable(const std::filesystem::path& executable, const GroupMembers& groups);
    // The same places without creating the data folder: for an answer that
    // must write nothing (--help).
    static ProgramPlaces lookUp(const std::filesystem::path& executable);
    static ProgramPlaces lookUp(const std::filesystem::path& executable, const GroupMembers& groups);
};

} // namespace zarvo
