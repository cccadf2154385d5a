#include "run/WorkFolder.h"

#include <system_error>

#include "job/Notation.h"

namespace zarvo {

namespace {

// Far beyond any real number of runs; keeps a broken drive from looping on.
constexpr int kLastCandidate = 999999;

} // namespace

std::filesystem::path WorkFolderCandidate(const std::string& workDrive, int n)
{
    return std::filesystem::path(workDrive) / ("Zarvo" + zeroPadded(n, 3));
}

WorkFolderResult CreateWorkFolder(const std::string& workDrive)
{
    namespace fs = std::filesystem;
    if (workDrive.empty())
        return {{}, "no work drive is chosen"};
    for (int n = 1; n <= kLastCandidate; ++n) {
        const fs::path candidate = WorkFolderCandidate(workDrive, n);
        std::error_code ec;
        // Any entry counts as taken: a folder, a file, even a dangling link.
        const auto st = fs::symlink_status(candidate, ec);
        if (st.type() != fs::file_type::not_found) {
            if (ec)
                return {{}, "cannot look at " + candidate.string() + ": " + ec.message()};
            continue;
        }
        if (fs::create_directory(candidate, ec))
            return {candidate, {}};
        // Made by someone else in the meantime: take the next number.
        if (ec == std::errc::file_exists)
            continue;
        return {{}, "cannot create " + candidate.string() + ": " + (ec ? ec.message() : "it exists")};
    }
    return {{}, "every work folder name on " + workDrive + " is taken"};
}

} // namespace zarvo
