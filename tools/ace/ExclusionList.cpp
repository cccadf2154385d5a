/*
 * Reads exclusion lists and answers whether a path, or a folder above it, is named in them. Text
 * is split into lines, each line becomes a normalised absolute path, and insert files that path in
 * a hash table. The table holds short tags and indexes into entries_, so a full string comparison
 * is needed only when a tag matches. Lookups compare bytes, so paths given to excludes must have
 * the form normalisedAbsolute produces.
 */
#include "ExclusionList.h"

#include "AceError.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace ace {
namespace {

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            lines.push_back(std::move(line));
            // A moved-from string has no specified content, so it is emptied before the next line
            // is gathered.
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

bool endsWith(const std::string& s, const std::string& suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A folder entry ends in "/*.*" (or "/*"); gives the folder, else empty.
bool folderOf(const std::string& entry, std::string& folder)
{
    for (const std::string wildcard : {"/*.*", "/*"}) {
        if (endsWith(entry, wildcard) || entry == wildcard.substr(1)) {
            folder = entry.size() > wildcard.size() - 1 ? entry.substr(0, entry.size() - wildcard.size() + 1) : "";
            return true;
        }
    }
    return false;
}

// FNV-1a, one byte at a time, so that each prefix's hash is a step on from
// the one before. A tag of 0 marks an empty slot and is never a hash's.
constexpr std::uint64_t kHashStart = 14695981039346656037ull;
constexpr std::uint64_t kHashPrime = 1099511628211ull;

std::uint64_t hashStep(std::uint64_t hash, char c)
{
    // Where char is signed, a byte above 127 would otherwise be sign-extended and change the upper
    // hash bits.
    return (hash ^ static_cast<unsigned char>(c)) * kHashPrime;
}

std::uint64_t hashOf(std::string_view s)
{
    std::uint64_t hash = kHashStart;
    for (const char c : s)
        hash = hashStep(hash, c);
    return hash;
}

std::uint32_t tagOf(std::uint64_t hash)
{
    const auto tag = static_cast<std::uint32_t>(hash);
    return tag == 0 ? 1 : tag;
}

} // namespace

std::string normalisedAbsolute(const std::filesystem::path& path)
{
    // Works on the text of the path only: "." and ".." are folded, but links are not resolved.
    std::string s = std::filesystem::absolute(path).lexically_normal().generic_string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

ExclusionList ExclusionList::parse(const std::string& text, const std::filesystem::path& source)
{
    ExclusionList list;
    std::vector<std::string> lines = splitLines(text);
    list.reserve(lines.size());
    for (std::string& entry : lines) {
        if (entry.empty())
            continue;
        // Must come before folderOf, which looks for the wildcard after a forward slash.
        std::replace(entry.begin(), entry.end(), '\\', '/');
        std::string folder;
        const bool isFolder = folderOf(entry, folder);
        const std::string& target = isFolder ? folder : entry;
        // An empty target comes from a bare wildcard and means the source folder itself, which "."
        // below source normalises to.
        std::filesystem::path p(target.empty() ? std::string(".") : target);
        if (p.is_relative())
            p = source / p;
        list.insert(normalisedAbsolute(p));
    }
    return list;
}

namespace {

std::string listText(const std::filesystem::path& listFile)
{
    std::ifstream in(listFile, std::ios::binary);
    if (!in)
        throw AceError("cannot read the exclusion list " + listFile.string());
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw AceError("cannot read the exclusion list " + listFile.string());
    return text.str();
}

} // namespace

ExclusionList ExclusionList::load(const std::filesystem::path& listFile, const std::filesystem::path& source)
{
    return parse(listText(listFile), source);
}

ExclusionList ExclusionList::load(const std::vector<std::string>& listFiles, const std::filesystem::path& source)
{
    std::string text;
    for (const auto& file : listFiles)
        text += listText(file) + "\n";
    return parse(text, source);
}

void ExclusionList::insert(std::string entry)
{
    // excludes does not look up the lone "/" above a path, so the root needs a flag of its own.
    if (entry == "/") {
        everything_ = true;
        return;
    }
    const std::uint64_t hash = hashOf(entry);
    if (contains(entry, hash))
        return;
    // At most half the slots may be used, since the probe loops stop only at an empty one. With 8
    // entries in 16 slots a ninth needs 18, so reserve(17) grows the table to 64.
    if ((entries_.size() + 1) * 2 > slots_.size())
        reserve(2 * entries_.size() + 1);
    if (lengths_.size() <= entry.size())
        lengths_.resize(entry.size() + 1);
    lengths_[entry.size()] = true;
    entries_.push_back(std::move(entry));
    place(hash, static_cast<std::uint32_t>(entries_.size() - 1));
}

void ExclusionList::reserve(std::size_t count)
{
    entries_.reserve(count);
    if (count * 2 <= slots_.size())
        return;
    // At least 16 slots; a slotBits_ of 0 would make firstSlot shift by 64, which is undefined.
    slotBits_ = std::max(slotBits_, 4);
    while ((std::size_t{1} << slotBits_) < count * 2)
        ++slotBits_;
    // Slot positions depend on the table size, so the entries are placed anew.
    slots_.assign(std::size_t{1} << slotBits_, Slot{});
    for (std::uint32_t e = 0; e < entries_.size(); ++e)
        place(hashOf(entries_[e]), e);
}

// The high bits of a Fibonacci multiple: FNV's low bits alone spread badly.
std::size_t ExclusionList::firstSlot(std::uint64_t hash) const
{
    return static_cast<std::size_t>((hash * 11400714819323198485ull) >> (64 - slotBits_));
}

void ExclusionList::place(std::uint64_t hash, std::uint32_t entry)
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = firstSlot(hash);
    while (slots_[i].tag != 0)
        i = (i + 1) & mask;
    slots_[i] = {tagOf(hash), entry};
}

bool ExclusionList::contains(std::string_view path, std::uint64_t hash) const
{
    // Besides saving lookups, this returns before the slots are touched while the table is still
    // empty.
    if (path.size() >= lengths_.size() || !lengths_[path.size()])
        return false;
    const std::size_t mask = slots_.size() - 1;
    const std::uint32_t tag = tagOf(hash);
    for (std::size_t i = firstSlot(hash); slots_[i].tag != 0; i = (i + 1) & mask)
        if (slots_[i].tag == tag && entries_[slots_[i].entry] == path)
            return true;
    return false;
}

bool ExclusionList::excludes(const std::string& absolutePath) const
{
    if (everything_)
        return true;
    if (entries_.empty())
        return false;
    // Each folder above the path, then the path itself.
    const std::string_view path(absolutePath);
    std::uint64_t hash = kHashStart;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // At this point hash covers the bytes before i, without the slash. For "/a/b/c" the
        // lookups are "/a", "/a/b" and finally the whole path, so an entry "/a/b" excludes it but
        // not "/a/bc".
        if (path[i] == '/' && i > 0 && contains(path.substr(0, i), hash))
            return true;
        hash = hashStep(hash, path[i]);
    }
    return contains(path, hash);
}

} // namespace ace
