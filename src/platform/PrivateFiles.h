#pragma once
// Files and folders the program makes for itself: only the user may read
// them (files 0600, folders 0700), whatever the umask lets others do. What
// becomes a release takes the mode the user's umask gives instead.

#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/types.h>

namespace zarvo {

// Who may read a file the program writes.
enum class FileReaders {
    ByUmask,   // a file of the user's: the umask decides
    OwnerOnly, // one of the program's work files: 0600
};

// Opens the file for writing with the open flags given (O_CREAT and
// O_CLOEXEC are added): a new file is made 0600, an existing one of wider
// mode is narrowed to 0600. A link at the name is never followed: it, or
// anything else that is not a plain file of this user's (a pipe, a second
// name of another's file), is removed by name and a new file made with
// O_EXCL; what it pointed to stays as it was. O_TRUNC empties only the
// user's own file. -1 when it cannot be opened (errno says why).
int openPrivateFile(const std::filesystem::path& path, int flags);

// The same as a stream: emptied, or kept as it is with append. Null when
// it cannot be opened.
std::FILE* openPrivateStream(const std::filesystem::path& path, bool append);

// Copies the bytes of a regular file into a private file, replacing what
// it held; refuses a copy onto the file itself.
bool copyToPrivateFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Gives a private file these bytes, made as openPrivateFile makes it. Both
// this and copyToPrivateFile write over what the file held and then cut it
// to its new length: a file emptied and filled again is written out to the
// disk at once by the file system, which costs a working copy made for
// every zip of a thousand more than the zip itself.
bool rewritePrivateFile(const std::filesystem::path& path, const std::string& bytes);

// Creates the missing folders of the chain 0700; folders that exist are
// left as they are.
void createPrivateFolders(const std::filesystem::path& folder);

// The mode a new file or folder of the `full` mode (0666, 0777) takes
// under the user's umask.
mode_t modeByUmask(mode_t full);

} // namespace zarvo
