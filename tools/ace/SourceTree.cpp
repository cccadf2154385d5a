#include "SourceTree.h"

#include "AceError.h"
#include "AceFormat.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace fs = std::filesystem;

namespace ace {
namespace {

std::uint32_t dosTimeOfCalendar(std::time_t t) {
    std::tm local{};
    if (!localtime_r(&t, &local)) return (1u << 21) | (1u << 16);  // 1980-01-01
    int year = local.tm_year + 1900;
    if (year < 1980) return (1u << 21) | (1u << 16);
    if (year > 2107) year = 2107;
    return std::uint32_t(year - 1980) << 25 | std::uint32_t(local.tm_mon + 1) << 21 |
           std::uint32_t(local.tm_mday) << 16 | std::uint32_t(local.tm_hour) << 11 |
           std::uint32_t(local.tm_min) << 5 | std::uint32_t(local.tm_sec / 2);
}

class TreeWalk {
public:
    TreeWalk(const ExclusionList& exclusions, const std::vector<std::string>& skipped, const WarningSink& warn)
        : exclusions_(exclusions), skipped_(skipped), warn_(warn) {}

    void addFolderContents(const fs::path& folder, const std::string& prefix) {
        std::vector<fs::directory_entry> children;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            children.push_back(*it);
        if (ec) throw AceError("cannot read the folder " + folder.string() + ": " + ec.message());
        std::sort(children.begin(), children.end(),
                  [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
        for (const auto& child : children) addPath(child.path(), prefix + child.path().filename().string());
    }

    void addPath(const fs::path& path, const std::string& archiveName) {
        const std::string absolute = normalisedAbsolute(path);
        if (exclusions_.excludes(absolute)) return;
        if (std::find(skipped_.begin(), skipped_.end(), absolute) != skipped_.end()) return;

        std::error_code ec;
        const fs::file_status own = fs::symlink_status(path, ec);
        if (ec) throw AceError("cannot read " + path.string() + ": " + ec.message());
        const fs::file_status target = fs::is_symlink(own) ? fs::status(path, ec) : own;
        if (fs::is_symlink(own) && !fs::is_regular_file(target)) {
            warn_("skipped the link " + path.string() + " (it does not point to a file)");
            return;
        }
        if (!fs::is_directory(target) && !fs::is_regular_file(target)) {
            warn_("skipped " + path.string() + " (not a file or folder)");
            return;
        }
        if (archiveName.size() > kMaxNameBytes)
            throw AceError("the path is too long for an ACE archive: " + path.string());

        SourceEntry entry;
        entry.archiveName = archiveName;
        entry.diskPath = path;
        entry.isDirectory = fs::is_directory(target);
        const auto mtime = fs::last_write_time(path, ec);
        entry.dosTime = ec ? dosTimeNow() : dosTimeOf(mtime);
        if (!entry.isDirectory) {
            entry.size = fs::file_size(path, ec);
            if (ec) throw AceError("cannot read " + path.string() + ": " + ec.message());
            if (entry.size > 0xFFFFFFFFull)
                throw AceError("the file is too large for an ACE archive (4 GiB or more): " + path.string());
        }
        entries_.push_back(std::move(entry));
        if (entries_.back().isDirectory) addFolderContents(path, archiveName + "\\");
    }

    std::vector<SourceEntry> take() { return std::move(entries_); }

private:
    const ExclusionList& exclusions_;
    const std::vector<std::string>& skipped_;
    const WarningSink& warn_;
    std::vector<SourceEntry> entries_;
};

}  // namespace

std::uint32_t dosTimeOf(fs::file_time_type time) {
    const auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        fs::file_time_type::clock::to_sys(time));
    return dosTimeOfCalendar(std::chrono::system_clock::to_time_t(system));
}

std::uint32_t dosTimeNow() { return dosTimeOfCalendar(std::time(nullptr)); }

std::vector<SourceEntry> collectSource(const fs::path& source, const ExclusionList& exclusions,
                                       const std::vector<std::string>& skipped, const WarningSink& warn) {
    std::error_code ec;
    const fs::file_status status = fs::status(source, ec);
    if (ec || !fs::exists(status)) throw AceError("the source does not exist: " + source.string());
    TreeWalk walk(exclusions, skipped, warn);
    if (fs::is_directory(status)) {
        walk.addFolderContents(source, "");
    } else {
        fs::path name = fs::absolute(source).lexically_normal().filename();
        walk.addPath(source, name.string());
    }
    return walk.take();
}

}  // namespace ace
