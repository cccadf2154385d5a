/*
 * Finds the first clash among entry names in one pass, with a map from each folded name to its
 * position.
 */
#include "zip/ZipEntryNames.h"

#include <unordered_map>

namespace zarvo {

std::string FoldedEntryName(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::optional<std::pair<size_t, size_t>> FirstSharedEntryName(const std::vector<std::string>& names)
{
    std::unordered_map<std::string, size_t> seen;
    for (size_t i = 0; i < names.size(); ++i) {
        // A failed emplace keeps the earlier position: "A", "b", "a" gives (0, 2).
        const auto [at, isNew] = seen.emplace(FoldedEntryName(names[i]), i);
        if (!isNew)
            return std::pair{at->second, i};
    }
    return std::nullopt;
}

} // namespace zarvo
