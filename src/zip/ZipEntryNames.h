#pragma once
// The names of the entries of one zip. Readers unpack onto disks that
// ignore case too, so two names that differ only in ASCII case are one
// name there: the later entry would take the earlier one's place.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zarvo {

// The name as those disks compare it: ASCII letters in lower case.
std::string FoldedEntryName(std::string_view name);

// The first two names that are one, as (earlier, later) positions, the
// later one as early as it comes; nothing when every name is its own.
std::optional<std::pair<size_t, size_t>> FirstSharedEntryName(const std::vector<std::string>& names);

} // namespace zarvo
