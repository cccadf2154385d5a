#include "platform/ProgramPlaces.h"

#include <cstdlib>

namespace zarvo {

ProgramPlaces ProgramPlaces::forExecutable(const std::filesystem::path& executable)
{
    ProgramPlaces p;
    std::error_code ec;
    auto abs = std::filesystem::weakly_canonical(executable, ec);
    p.programDir = (ec ? executable : abs).parent_path();
    const char* home = std::getenv("HOME");
    p.homeDir = home && *home ? std::filesystem::path(home) : std::filesystem::path("/");
    const auto current = std::filesystem::current_path(ec);
    if (!ec)
        p.startFolder = current;
    return p;
}

} // namespace zarvo
