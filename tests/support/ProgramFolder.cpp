#include "ProgramFolder.h"

#include <sstream>
#include <string>

namespace zarvo {

namespace fs = std::filesystem;

namespace {

// The names the build lays, joined with '/' (which no file name holds).
const char* const kProgramFiles = ZARVO_PROGRAM_FILES;

} // namespace

bool ProgramIsBuilt()
{
    return fs::is_regular_file(fs::path(ZARVO_PROGRAM_DIR) / "zarvo32");
}

fs::path LayProgramFolder(const fs::path& folder)
{
    fs::create_directories(folder);
    std::istringstream names(kProgramFiles);
    for (std::string name; std::getline(names, name, '/');) {
        // Not links: the executable takes its folder from its own path, and
        // a program that writes where it should not must not reach the build's.
        fs::copy_file(fs::path(ZARVO_PROGRAM_DIR) / name, folder / name, fs::copy_options::overwrite_existing);
    }
    return folder;
}

} // namespace zarvo
