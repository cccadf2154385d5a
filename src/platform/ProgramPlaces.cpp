#include "platform/ProgramPlaces.h"

#include "platform/FolderAccess.h"
#include "platform/PrivateFiles.h"

#include <cstdlib>

namespace zarvo {

namespace fs = std::filesystem;

namespace {

// The program folder is the user's own when he alone may write into it.
bool takesWrites(const fs::path& programDir, const GroupMembers& groups)
{
    std::error_code ec;
    return !fs::exists(programDir / ProgramPlaces::kPackagedMarker, ec) && !FolderWriteProblem(programDir) &&
           OtherWritersOfFolder(programDir, groups) == OtherWriters::None;
}

// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
fs::path userDataHome(const fs::path& home)
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute())
        return xdg;
    return home / ".local" / "share";
}

} // namespace

std::string ProgramPlaces::writableDirNote() const
{
    return "Settings file and work files: " + writableDir().string();
}

ProgramPlaces ProgramPlaces::forExecutable(const fs::path& executable)
{
    return forExecutable(executable, SystemGroupMembers());
}

ProgramPlaces ProgramPlaces::forExecutable(const fs::path& executable, const GroupMembers& groups)
{
    ProgramPlaces p = lookUp(executable, groups);
    // Private to the user, as the base directory rules ask.
    if (!p.dataDir.empty())
        createPrivateFolders(p.dataDir);
    return p;
}

ProgramPlaces ProgramPlaces::lookUp(const fs::path& executable)
{
    return lookUp(executable, SystemGroupMembers());
}

ProgramPlaces ProgramPlaces::lookUp(const fs::path& executable, const GroupMembers& groups)
{
    ProgramPlaces p;
    std::error_code ec;
    auto abs = fs::weakly_canonical(executable, ec);
    p.programDir = (ec ? executable : abs).parent_path();
    const char* home = std::getenv("HOME");
    p.homeDir = home && *home ? fs::path(home) : fs::path("/");
    const auto current = fs::current_path(ec);
    if (!ec)
        p.startFolder = current;
    if (!takesWrites(p.programDir, groups))
        p.dataDir = userDataHome(p.homeDir) / "zarvo32";
    return p;
}

} // namespace zarvo
