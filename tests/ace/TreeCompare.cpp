#include "TreeCompare.h"

#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace acetest {
namespace {

// relative path -> file content, or a marker for a folder
std::map<std::string, std::string> snapshot(const fs::path& root, const std::set<std::string>& leftOut)
{
    std::map<std::string, std::string> tree;
    // Read through links, as the archiver packs them; leftOut stops a loop.
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::follow_directory_symlink);
         it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = it->path().lexically_relative(root).generic_string();
        if (leftOut.count(rel)) {
            std::error_code pointsNowhere; // a link to nothing is left out as it is
            if (it->is_directory(pointsNowhere))
                it.disable_recursion_pending();
            continue;
        }
        if (it->is_directory()) {
            tree[rel] = "<folder>";
        } else {
            std::ifstream in(it->path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            tree[rel] = "file:" + bytes.str();
        }
    }
    return tree;
}

} // namespace

std::string treeDifference(const fs::path& expected, const fs::path& actual, const std::set<std::string>& leftOut)
{
    const auto want = snapshot(expected, leftOut);
    const auto got = snapshot(actual, {});
    for (const auto& [path, content] : want) {
        const auto it = got.find(path);
        if (it == got.end())
            return "missing: " + path;
        if (it->second != content)
            return "different: " + path;
    }
    for (const auto& [path, content] : got)
        if (!want.count(path))
            return "unexpected: " + path;
    return "";
}

} // namespace acetest
