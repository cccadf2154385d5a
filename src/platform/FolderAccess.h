#pragma once
// Whether this process may create files in a folder, asked of the system
// without writing anything; and whether anyone else may.

#include <filesystem>
#include <optional>
#include <string>

#include <sys/types.h>

namespace zarvo {

// Nothing when files can be created in the folder; otherwise the system's
// reason ("Permission denied", "Read-only file system", "Not a directory").
std::optional<std::string> FolderWriteProblem(const std::filesystem::path& folder);

// Who belongs to a group: the system's lists, or a test's.
class GroupMembers {
public:
    virtual ~GroupMembers() = default;
    // Whether a user other than `user` is in the group: named in its member
    // list, or having it as his primary group.
    virtual bool hasMemberBesides(gid_t group, uid_t user) const = 0;
};

// The group and user databases of the system (getgrgid, getpwent).
class SystemGroupMembers final : public GroupMembers {
public:
    bool hasMemberBesides(gid_t group, uid_t user) const override;
};

// How a folder may be written by users other than `user` and root.
enum class OtherWriters {
    None,
    WithSticky, // others may add names but not take away or replace this user's
    Anyone,     // others may replace any name in it
};

// From the folder's owner and mode: write permission for others, for a
// group with a member besides the user, or an owner who is someone else.
// A group of the user alone (a private group with umask 002) is his own.
OtherWriters OtherWritersOf(uid_t owner, gid_t group, mode_t mode, uid_t user, const GroupMembers& groups);

// The same for a folder on the disk, for this process's effective user;
// nothing when it cannot be looked at.
std::optional<OtherWriters> OtherWritersOfFolder(const std::filesystem::path& folder, const GroupMembers& groups);

} // namespace zarvo
