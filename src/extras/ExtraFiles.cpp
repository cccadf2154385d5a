#include "extras/ExtraFiles.h"

#include <algorithm>
#include <system_error>

namespace zarvo {

namespace fs = std::filesystem;

ExtraFiles ListExtraFiles(const PackagingJob& job)
{
    ExtraFiles extra;
    const std::string path = job.resolved(job.extraPath());
    if (job.extraIsFile()) {
        extra.files.emplace_back(path);
        return extra;
    }
    std::error_code ec;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            extra.files.push_back(it->path());
    if (ec) {
        extra.files.clear();
        extra.fault = "cannot list the extra folder " + path + ": " + ec.message();
    } else if (extra.files.empty()) {
        extra.fault = "the extra folder " + path + " holds no file";
    }
    std::sort(extra.files.begin(), extra.files.end());
    return extra;
}

} // namespace zarvo
