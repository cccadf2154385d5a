/*
 * Turns the argument words into an AddCommand or into a one-line problem. The words are read from
 * both ends: switches and the archive name from the front, exclusion lists from the back, and
 * whatever is left between them is the source. That order lets a source path with spaces arrive as
 * several words. The helpers return a problem or nothing, and the first problem ends the parse.
 */
#include "CommandLine.h"

#include <charconv>
#include <utility>

namespace ace {
namespace {

bool startsWith(const std::string& s, const std::string& prefix)
{
    // compare() clamps to the length of the word, so a word shorter than the prefix is simply
    // unequal.
    return s.compare(0, prefix.size(), prefix) == 0;
}

std::optional<std::uint64_t> unsignedNumber(const std::string& digits)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Stopping before the last character is a refusal too, so "12k" fails as a whole instead of
    // counting as 12. A minus sign and a value beyond 64 bits fail as well.
    if (ec != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

ParsedCommandLine refuse(std::string problem)
{
    return {std::nullopt, std::move(problem)};
}

// Largest volume the stage asks for is 99,500 thousand bytes; allow some room.
constexpr std::uint64_t kMaxVolumeThousands = 4'000'000;

// Takes one switch into the command; the problem when it is not understood.
std::optional<std::string> takeSwitch(const std::string& sw, AddCommand& command)
{
    if (sw == "-r" || sw == "-y")
        return std::nullopt; // always recursive, never asks
    if (startsWith(sw, "-v")) {
        const auto n = unsignedNumber(sw.substr(2));
        // The upper limit keeps the product below at 4,000,000,000 bytes or less, which still fits
        // in 32 bits.
        if (!n || *n == 0 || *n > kMaxVolumeThousands)
            return "bad volume size: " + sw;
        // -v99500 gives 99,500,000 bytes: thousands, not units of 1024.
        command.volumeBytes = *n * 1000;
        return std::nullopt;
    }
    if (startsWith(sw, "-m")) {
        const auto n = unsignedNumber(sw.substr(2));
        if (!n || *n > 5)
            return "bad compression level: " + sw;
        command.compressionLevel = static_cast<int>(*n);
        return std::nullopt;
    }
    return "unknown switch: " + sw;
}

// Takes the -x@LIST words that end the line, read from its end; sourceEnd
// is left at the first of them. The problem when a list has no name.
std::optional<std::string> takeExclusionLists(const std::vector<std::string>& args, std::size_t first,
                                              std::size_t& sourceEnd, AddCommand& command)
{
    // Only the unbroken run at the end counts; a word starting with -x@ between source words stays
    // part of the source.
    while (sourceEnd > first && startsWith(args[sourceEnd - 1], "-x@")) {
        const std::string list = args[sourceEnd - 1].substr(3);
        if (list.empty())
            return "no exclusion list after -x@";
        // The run is read backwards, so each list goes in at the front: for -x@one -x@two, "two"
        // is stored first and "one" is then put before it.
        command.exclusionListPaths.insert(command.exclusionListPaths.begin(), list);
        --sourceEnd;
    }
    return std::nullopt;
}

std::string joinedWords(const std::vector<std::string>& args, std::size_t first, std::size_t end)
{
    std::string joined;
    for (std::size_t w = first; w < end; ++w) {
        if (w > first)
            joined += ' ';
        joined += args[w];
    }
    return joined;
}

} // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args)
{
    // An empty problem together with no command means that nothing was wrong and only the help is
    // wanted.
    if (args.empty())
        return refuse("");
    if (args[0] != "a")
        return refuse("unknown command: " + args[0]);

    AddCommand command;
    std::size_t i = 1;
    // Switches end at the first word without a leading dash, which becomes the archive name. When
    // a switch with a number is repeated, the last one wins.
    for (; i < args.size() && startsWith(args[i], "-"); ++i)
        if (auto problem = takeSwitch(args[i], command))
            return refuse(std::move(*problem));
    if (i >= args.size())
        return refuse("no archive name");
    command.archivePath = args[i++];

    std::size_t sourceEnd = args.size();
    if (auto problem = takeExclusionLists(args, i, sourceEnd, command))
        return refuse(std::move(*problem));
    // Checked after the lists are taken off, so a line with only -x@ words behind the archive name
    // is refused.
    if (i >= sourceEnd)
        return refuse("no source");
    command.sourcePath = joinedWords(args, i, sourceEnd);
    return {std::move(command), ""};
}

std::string helpText()
{
    return "ace - stores a folder or file in an ACE archive, split into volumes if asked\n"
           "\n"
           "Usage: ace a -r -y [-vN] -mN ARCHIVE SOURCE [-x@LIST]...\n"
           "\n"
           "  -vN      volumes of at most N thousand bytes: ARCHIVE, then .c00, .c01, ...\n"
           "  -mN      compression level 0..5; accepted, but the data is always stored\n"
           "           (this archiver writes the stored method only)\n"
           "  -x@LIST  leave out what LIST names, one path a line (DIR/*.* for a folder);\n"
           "           may be given more than once\n"
           "  -r -y    accepted: the source is always taken recursively, nothing is asked\n"
           "\n"
           "A folder SOURCE is stored under its own name (game\\...), a file by its name;\n"
           "links are followed. A SOURCE with spaces may be given unquoted.\n";
}

} // namespace ace
