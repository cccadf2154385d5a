#pragma once
// The desktop notification of a run's end, for a user working in another
// window: "demo: 14 zips in /home/me/zips", "demo failed: <reason>".

#include <optional>
#include <string>

namespace zarvo {

// count things (zips, volumes) of the release named name are in folder.
std::string CompleteNotice(const std::string& name, int count, const std::string& things, const std::string& folder);

std::string FailedNotice(const std::string& name, const std::string& reason);

// What is sent, if anything: an attended run's notice when the window is
// not the active one; an unattended run tells its end on its own streams.
std::optional<std::string> NoticeToSend(const std::string& notice, bool attended, bool windowActive);

} // namespace zarvo
