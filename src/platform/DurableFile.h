#pragma once
// Files that survive a power cut: their bytes and their folder entries are
// on the disk before the program goes on as if they were, and a file that
// is replaced is never half-written in place of the old one.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace zarvo {

// The mode a new file gets from the user's umask: 0666 less the umask.
mode_t NewFileMode();

// Writes every byte, going on after a signal. 0 or the errno (ENOSPC for
// a write that takes nothing).
int WriteAll(int fd, const char* data, size_t size);
// The same at an offset, as pwrite writes.
int WriteAllAt(int fd, uint64_t offset, const void* data, size_t size);
// Reads exactly `size` bytes at an offset, going on after a signal; false
// on an error or an end before them.
bool ReadAllAt(int fd, uint64_t offset, void* out, size_t size);

// Brings the folder's entries (a rename into it, a new file) to the disk.
// 0 or the errno; a file system that cannot sync a folder counts as done.
int SyncFolder(const std::filesystem::path& folder);

// The file a path names once its symbolic links are followed (the file a
// replace writes); the path itself when a link cannot be read.
std::filesystem::path FollowedLinks(const std::filesystem::path& path);

// Replaces the file with the bytes: they go to a temporary file beside it,
// reach the disk and are renamed over it, so a full disk or a cut leaves
// the old file whole or the new one. A symbolic link is followed (its
// target is replaced, the link stays); the new file keeps the old one's
// mode, or NewFileMode when there was none. Only a regular file is
// replaced. 0 or the errno of the step that failed; the old file is then
// unchanged and no temporary file remains.
int ReplaceFileSafely(const std::filesystem::path& path, const std::string& bytes);

// As ReplaceFileSafely, for a file in a folder others may write to: a
// symbolic link at the path is itself replaced, never followed, and the
// new file is this user's, with NewFileMode.
int ReplaceFolderEntrySafely(const std::filesystem::path& path, const std::string& bytes);

// The same for one of the program's work files: anything at the name but
// a folder (a link, a pipe) is replaced, and the new file is 0600.
int ReplacePrivateFileSafely(const std::filesystem::path& path, const std::string& bytes);

} // namespace zarvo
