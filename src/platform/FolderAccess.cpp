/*
 * Answers two questions about a folder from its metadata: whether this process may create entries
 * in it, and which other users may. The second takes the folder's owner, group and mode, and asks
 * the GroupMembers object whether the group holds anyone else. The system's version of that object
 * searches the group's member list first and the password database after it.
 */
#include "platform/FolderAccess.h"

#include <cerrno>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarvo {

namespace {

constexpr size_t kEntryBuffer = 16384;

// The login name of the user; empty when the system does not know it.
std::string nameOfUser(uid_t user)
{
    std::vector<char> buffer(kEntryBuffer);
    struct passwd entry {};
    struct passwd* found = nullptr;
    // An id without an entry gives a return of 0 with a null result, so both are tested.
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return found->pw_name;
}

// An empty userName matches no listed member, so the first name in the list then counts as someone
// else.
bool listsMemberBesides(gid_t group, const std::string& userName)
{
    std::vector<char> buffer(kEntryBuffer);
    struct group entry {};
    struct group* found = nullptr;
    if (::getgrgid_r(group, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return false;
    for (char** member = found->gr_mem; member && *member; ++member)
        if (userName != *member)
            return true;
    return false;
}

// Member lists usually leave out users who have the group as their primary one, so the password
// entries are searched too.
bool isPrimaryGroupOfAnother(gid_t group, uid_t user)
{
    bool found = false;
    ::setpwent();
    while (const struct passwd* entry = ::getpwent())
        if (entry->pw_gid == group && entry->pw_uid != user) {
            found = true;
            break;
        }
    ::endpwent();
    return found;
}

} // namespace

std::optional<std::string> FolderWriteProblem(const std::filesystem::path& folder)
{
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return std::generic_category().message(errno);
    if (!S_ISDIR(info.st_mode))
        return std::generic_category().message(ENOTDIR);
    // The effective ids decide, as they do for the zips written later; a
    // read-only mount answers EROFS also to root.
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return std::generic_category().message(errno);
    return std::nullopt;
}

bool SystemGroupMembers::hasMemberBesides(gid_t group, uid_t user) const
{
    return listsMemberBesides(group, nameOfUser(user)) || isPrimaryGroupOfAnother(group, user);
}

OtherWriters OtherWritersOf(uid_t owner, gid_t group, mode_t mode, uid_t user, const GroupMembers& groups)
{
    // Root may write anywhere anyway.
    // A sticky bit does not hold back the folder's owner.
    if (owner != user && owner != 0 && (mode & S_IWUSR) != 0)
        return OtherWriters::Anyone;
    // For a root-owned folder, mode 1777 gives WithSticky and 0777 gives Anyone; the user's own
    // folder with 0755 gives None.
    const bool othersWrite = (mode & S_IWOTH) != 0;
    // The group's members are looked up only when its write bit is set.
    const bool groupWrites = (mode & S_IWGRP) != 0 && groups.hasMemberBesides(group, user);
    if (!othersWrite && !groupWrites)
        return OtherWriters::None;
    return (mode & S_ISVTX) != 0 ? OtherWriters::WithSticky : OtherWriters::Anyone;
}

std::optional<OtherWriters> OtherWritersOfFolder(const std::filesystem::path& folder, const GroupMembers& groups)
{
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    return OtherWritersOf(info.st_uid, info.st_gid, info.st_mode, ::geteuid(), groups);
}

} // namespace zarvo
