#pragma once
// The file: URL of a path's bytes. QUrl::fromLocalFile reads a path as
// UTF-8, so for a name that is no UTF-8 it would name another file; the
// URL's percent-encoding carries any byte.

#include <QUrl>
#include <filesystem>

namespace zarvo {

// A relative path is taken from the current folder.
QUrl LocalFileUrl(const std::filesystem::path& path);

} // namespace zarvo
