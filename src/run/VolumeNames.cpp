/*
 * Decides whether a file name belongs to an archive's set by its spelling alone, without touching
 * the disk. The name and the archive name are folded alike, the archive name and its dot are cut
 * off, and the rest must match in full one of the endings of the chosen archiver.
 */
#include "run/VolumeNames.h"

#include <string_view>

#include "zip/ZipEntryNames.h"

namespace zarvo {

namespace {

bool isDigits(std::string_view s)
{
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// "c07", "r00", "s12": a letter and two digits.
bool isLetterAndTwoDigits(std::string_view s, char first, char last)
{
    return s.size() == 3 && s[0] >= first && s[0] <= last && isDigits(s.substr(1));
}

// "part1.rar", "part007.rar".
bool isPartVolume(std::string_view s)
{
    constexpr std::string_view head = "part", tail = ".rar";
    // The size test demands at least one digit, so "part.rar" fails, and it keeps the subtraction
    // below from wrapping round.
    return s.size() > head.size() + tail.size() && s.starts_with(head) && s.ends_with(tail) &&
           isDigits(s.substr(head.size(), s.size() - head.size() - tail.size()));
}

// What follows "demo." in a rar volume's name.
bool isRarVolumeEnd(std::string_view end)
{
    return end == "rar" || isPartVolume(end) || isLetterAndTwoDigits(end, 'r', 'z');
}

// What follows "demo." in an ace volume's name.
bool isAceVolumeEnd(std::string_view end)
{
    constexpr std::string_view partial = ".partial";
    // Cut once before the endings are compared, so "c07.partial" is judged as "c07".
    if (end.ends_with(partial))
        end.remove_suffix(partial.size());
    return end == "ace" || isLetterAndTwoDigits(end, 'c', 'c') || (end.size() == 3 && isDigits(end));
}

} // namespace

bool IsVolumeName(const std::string& name, const std::string& archiveName, Archiver archiver)
{
    const std::string folded = FoldedEntryName(name);
    const std::string stem = FoldedEntryName(archiveName) + ".";
    if (!folded.starts_with(stem))
        return false;
    // A view into folded, which therefore has to outlive it.
    const std::string_view end = std::string_view(folded).substr(stem.size());
    return archiver == Archiver::Rar ? isRarVolumeEnd(end) : isAceVolumeEnd(end);
}

} // namespace zarvo
