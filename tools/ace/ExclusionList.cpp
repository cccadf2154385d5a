#include "ExclusionList.h"

#include "AceError.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace ace {
namespace {

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.push_back(std::move(line));
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A folder entry ends in "/*.*" (or "/*"); gives the folder, else empty.
bool folderOf(const std::string& entry, std::string& folder) {
    for (const std::string wildcard : {"/*.*", "/*"}) {
        if (endsWith(entry, wildcard) || entry == wildcard.substr(1)) {
            folder = entry.size() > wildcard.size() - 1 ? entry.substr(0, entry.size() - wildcard.size() + 1) : "";
            return true;
        }
    }
    return false;
}

}  // namespace

std::string normalisedAbsolute(const std::filesystem::path& path) {
    std::string s = std::filesystem::absolute(path).lexically_normal().generic_string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

ExclusionList ExclusionList::parse(const std::string& text, const std::filesystem::path& source) {
    ExclusionList list;
    for (std::string entry : splitLines(text)) {
        if (entry.empty()) continue;
        std::replace(entry.begin(), entry.end(), '\\', '/');
        std::string folder;
        const bool isFolder = folderOf(entry, folder);
        const std::string& target = isFolder ? folder : entry;
        std::filesystem::path p(target.empty() ? std::string(".") : target);
        if (p.is_relative()) p = source / p;
        list.entries_.insert(normalisedAbsolute(p));
    }
    return list;
}

ExclusionList ExclusionList::load(const std::filesystem::path& listFile, const std::filesystem::path& source) {
    std::ifstream in(listFile, std::ios::binary);
    if (!in) throw AceError("cannot read the exclusion list " + listFile.string());
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw AceError("cannot read the exclusion list " + listFile.string());
    return parse(text.str(), source);
}

bool ExclusionList::excludes(const std::string& absolutePath) const {
    if (entries_.empty()) return false;
    if (entries_.count(std::string_view("/"))) return true;
    const std::string_view path(absolutePath);
    // The path itself and each folder above it; "/" was looked up above.
    for (std::size_t slash = path.find('/', 1); slash != std::string_view::npos; slash = path.find('/', slash + 1))
        if (entries_.count(path.substr(0, slash))) return true;
    return entries_.count(path) != 0;
}

}  // namespace ace
