#pragma once
// The choices the settings file keeps: read at start, changed from the File
// menu and written back by the extras' settings file.

#include <string>

namespace zarvo {

// The settings file as read at start: the version that last wrote it and
// the two reserved lines, which every rewrite writes back.
struct SettingsAtStart {
    std::string storedVersion;
    std::string reserved2;
    std::string reserved3;
};

struct SettingsChoices {
    bool zipCommentOn = false;
    std::string zipCommentPath;
    // Each run that makes zips writes the set's checksum file beside them.
    bool checksumFileOn = false;
    SettingsAtStart atStart;
};

} // namespace zarvo
