/*
 * Walks the source on disk and returns the list of entries to store, with archive names, sizes and
 * DOS times. collectSource picks the stored name and starts a TreeWalk; addPath then checks one
 * path and records it, and for a folder calls addFolderContents, which calls addPath for each
 * child. The walk gathers entries_ and keeps the folders it is currently inside in path_, to
 * notice links that lead back up. Unusable links and special files give a warning and are passed
 * over, while unreadable paths, overlong names and oversized files end the walk with an AceError.
 */
#include "SourceTree.h"

#include "AceError.h"
#include "AceFormat.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <utility>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace ace {
namespace {

std::uint32_t dosTimeOfCalendar(std::time_t t)
{
    std::tm local{};
    if (!localtime_r(&t, &local))
        return (1u << 21) | (1u << 16); // 1980-01-01
    int year = local.tm_year + 1900;
    if (year < 1980)
        return (1u << 21) | (1u << 16);
    // The year has 7 bits counted from 1980, so 1980 + 127 = 2107 is the last it can hold.
    if (year > 2107)
        year = 2107;
    // Seconds are kept in steps of two. 2024-03-05 14:30:10 packs as 44, 3, 5, 14, 30, 5, which
    // gives 0x586573C5.
    return std::uint32_t(year - 1980) << 25 | std::uint32_t(local.tm_mon + 1) << 21 |
           std::uint32_t(local.tm_mday) << 16 | std::uint32_t(local.tm_hour) << 11 | std::uint32_t(local.tm_min) << 5 |
           std::uint32_t(local.tm_sec / 2);
}

// Serves one walk: it holds references to the exclusions, the skipped paths and the warning sink,
// which must outlive it.
class TreeWalk {
public:
    TreeWalk(const ExclusionList& exclusions, const std::vector<std::string>& skipped, const WarningSink& warn)
        : exclusions_(exclusions)
        , skipped_(skipped)
        , warn_(warn)
    {
    }

    void addFolderContents(const fs::path& folder, const std::string& prefix)
    {
        std::vector<fs::directory_entry> children;
        std::error_code ec;
        // The listing is read to its end and the iterator closed before any child is visited, so
        // deep trees do not hold a folder open per level. An error also ends the loop, hence the
        // check after it.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            children.push_back(*it);
        if (ec)
            throw AceError("cannot read the folder " + folder.string() + ": " + ec.message());
        // Directory order is unspecified; sorting gives the same entry order for the same tree.
        std::sort(children.begin(), children.end(),
                  [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
        for (const auto& child : children)
            addPath(child.path(), prefix + child.path().filename().string());
    }

    void addPath(const fs::path& path, const std::string& archiveName)
    {
        const std::string absolute = normalisedAbsolute(path);
        // Comes before any disk access, so an excluded path that is unreadable or too long cannot
        // stop the run. Returning here for a folder also leaves out what lies below it.
        if (exclusions_.excludes(absolute))
            return;
        // Matches whole paths only, in the form normalisedAbsolute gives.
        if (std::find(skipped_.begin(), skipped_.end(), absolute) != skipped_.end())
            return;

        std::error_code ec;
        const fs::file_status own = fs::symlink_status(path, ec);
        if (ec)
            throw AceError("cannot read " + path.string() + ": " + ec.message());
        // A link is stored as what it points to, file or folder.
        const fs::file_status target = fs::is_symlink(own) ? fs::status(path, ec) : own;
        if (fs::is_symlink(own) && (ec || !fs::exists(target))) {
            warn_("skipped the link " + path.string() + " (it points to nothing)");
            return;
        }
        if (!fs::is_directory(target) && !fs::is_regular_file(target)) {
            warn_("skipped " + path.string() + " (not a file or folder)");
            return;
        }
        if (archiveName.size() > kMaxNameBytes)
            throw AceError("the path is too long for an ACE archive: " + path.string());

        FolderId folderId{};
        if (fs::is_directory(target)) {
            if (!identify(path, folderId))
                throw AceError("cannot read the folder " + path.string());
            // Only folders above this one count. Two sibling links to the same folder are both
            // followed, and its contents are stored twice.
            if (isOnPath(folderId)) {
                warn_("skipped " + path.string() + " (it leads back to a folder above it)");
                return;
            }
        }

        SourceEntry entry;
        entry.archiveName = archiveName;
        entry.diskPath = path;
        entry.isDirectory = fs::is_directory(target);
        // Follows links, so a link gets the time of its target. An unreadable time is replaced by
        // the current one rather than failing the run.
        const auto mtime = fs::last_write_time(path, ec);
        entry.dosTime = ec ? dosTimeNow() : dosTimeOf(mtime);
        if (!entry.isDirectory) {
            entry.size = fs::file_size(path, ec);
            if (ec)
                throw AceError("cannot read " + path.string() + ": " + ec.message());
            // The header's size fields have 32 bits; 4,294,967,295 bytes is the largest size let
            // through.
            if (entry.size > 0xFFFFFFFFull)
                throw AceError("the file is too large for an ACE archive (4 GiB or more): " + path.string());
        }
        // A folder's entry goes in before its contents. entry is moved from here, so the next test
        // reads the stored copy.
        entries_.push_back(std::move(entry));
        if (entries_.back().isDirectory) {
            path_.push_back(folderId);
            addFolderContents(path, archiveName + "\\");
            path_.pop_back();
        }
    }

    // The folders being walked, from the source down.
    void enter(const fs::path& folder)
    {
        // Puts a folder on path_ without recording an entry, for a source that has no name to be
        // stored under.
        FolderId id{};
        if (!identify(folder, id))
            throw AceError("cannot read the folder " + folder.string());
        path_.push_back(id);
    }

    // Empties the walk, so it is called last.
    std::vector<SourceEntry> take() { return std::move(entries_); }

private:
    using FolderId = std::pair<dev_t, ino_t>;

    static bool identify(const fs::path& folder, FolderId& id)
    {
        struct stat st;
        // stat follows links, so a link and the folder it points to give the same device and inode
        // pair.
        if (::stat(folder.c_str(), &st) != 0)
            return false;
        id = {st.st_dev, st.st_ino};
        return true;
    }

    // A link (or bind mount) to a folder on its own path would never end.
    bool isOnPath(const FolderId& id) const { return std::find(path_.begin(), path_.end(), id) != path_.end(); }

    const ExclusionList& exclusions_;
    const std::vector<std::string>& skipped_;
    const WarningSink& warn_;
    std::vector<SourceEntry> entries_;
    std::vector<FolderId> path_;
};

// The name a folder source is stored under; empty for the root folder.
std::string ownName(const fs::path& folder)
{
    fs::path p = fs::absolute(folder).lexically_normal();
    // A normalised "/x/game/" ends in an empty filename, so its parent "/x/game" supplies "game".
    // The parent of "/" is "/" again, and the name stays empty.
    if (p.filename().empty())
        p = p.parent_path();
    return p.filename().string();
}

} // namespace

std::uint32_t dosTimeOf(fs::file_time_type time)
{
    // The file clock may count from another epoch than the system clock, so the time is converted
    // before it becomes a time_t.
    const auto system =
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(fs::file_time_type::clock::to_sys(time));
    return dosTimeOfCalendar(std::chrono::system_clock::to_time_t(system));
}

std::uint32_t dosTimeNow()
{
    return dosTimeOfCalendar(std::time(nullptr));
}

std::vector<SourceEntry> collectSource(const fs::path& source, const ExclusionList& exclusions,
                                       const std::vector<std::string>& skipped, const WarningSink& warn)
{
    std::error_code ec;
    const fs::file_status status = fs::status(source, ec);
    if (ec || !fs::exists(status))
        throw AceError("the source does not exist: " + source.string());
    TreeWalk walk(exclusions, skipped, warn);
    if (fs::is_directory(status)) {
        // Stored under its own name, as rar -ep1 does: game\..., not the
        // whole path of the packager's disk.
        const std::string name = ownName(source);
        if (name.empty()) {
            // addFolderContents does not put its own folder on path_. Without this call a link
            // back to the root would be followed once more before being noticed.
            walk.enter(source);
            walk.addFolderContents(source, "");
        } else {
            walk.addPath(source, name);
        }
    } else {
        fs::path name = fs::absolute(source).lexically_normal().filename();
        walk.addPath(source, name.string());
    }
    // Empty when the exclusions or skipped paths cover the source itself.
    return walk.take();
}

} // namespace ace
