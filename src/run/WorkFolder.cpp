#include "run/WorkFolder.h"

#include <cerrno>
#include <system_error>

#include <sys/stat.h>

#include "job/Notation.h"
#include "platform/PrivateFiles.h"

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
        if (::mkdir(candidate.c_str(), S_IRWXU) == 0) {
            // Exactly 0700, also under a umask that takes the user's own bits.
            ::chmod(candidate.c_str(), S_IRWXU);
            return {candidate, {}};
        }
        // Made by someone else in the meantime: take the next number.
        if (errno == EEXIST)
            continue;
        return {{}, "cannot create " + candidate.string() + ": " + std::generic_category().message(errno)};
    }
    return {{}, "every work folder name on " + workDrive + " is taken"};
}

void ReleaseWorkFolder(const std::filesystem::path& workFolder)
{
    if (!workFolder.empty())
        ::chmod(workFolder.c_str(), modeByUmask(0777));
}

} // namespace zarvo
