#include "run/ArchiverOutcome.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <vector>

namespace zarvo {

namespace {

std::vector<std::string> nonEmptyLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    auto flush = [&] {
        const auto begin = line.find_first_not_of(" \t");
        if (begin != std::string::npos) {
            const auto end = line.find_last_not_of(" \t");
            lines.push_back(line.substr(begin, end - begin + 1));
        }
        line.clear();
    };
    for (const char c : text) {
        if (c == '\n' || c == '\r')
            flush();
        else
            line += c;
    }
    flush();
    return lines;
}

// The texts the system gives for its error numbers, in this locale.
const std::set<std::string>& systemErrorTexts()
{
    static const std::set<std::string> texts = [] {
        std::set<std::string> all;
        for (int e = 1; e < 256; ++e)
            all.insert(std::strerror(e));
        return all;
    }();
    return texts;
}

} // namespace

std::string LastErrorLine(const std::string& errorOutput, const std::string& program)
{
    const std::vector<std::string> lines = nonEmptyLines(errorOutput);
    if (lines.empty())
        return {};
    std::string last = lines.back();
    if (lines.size() > 1 && systemErrorTexts().count(last))
        last = lines[lines.size() - 2];
    const std::string ownName = program + ": ";
    if (last.size() > ownName.size() && last.compare(0, ownName.size(), ownName) == 0)
        last.erase(0, ownName.size());
    return last;
}

std::string ArchiverFailureReason(const std::string& program, int exitStatus, const std::string& lastErrorLine)
{
    std::string reason = program + " ended with status " + std::to_string(exitStatus);
    if (!lastErrorLine.empty())
        reason += ": " + lastErrorLine;
    return reason;
}

std::string ArchiverStartFailureReason(const std::string& program, int startError)
{
    if (startError == ENOENT)
        return program + " was not found";
    return program + " could not be started: " + std::strerror(startError);
}

bool OnlyTheseLinksUnopened(const std::string& errorOutput, const std::vector<std::string>& links)
{
    constexpr std::string_view cannotOpen = "Cannot open ";
    const auto normal = [](const std::string& path) { return std::filesystem::path(path).lexically_normal(); };
    std::set<std::filesystem::path> known;
    for (const auto& link : links)
        known.insert(normal(link));
    const std::vector<std::string> lines = nonEmptyLines(errorOutput);
    if (lines.empty() || lines.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < lines.size(); i += 2)
        if (!lines[i].starts_with(cannotOpen) || !known.contains(normal(lines[i].substr(cannotOpen.size()))) ||
            !systemErrorTexts().contains(lines[i + 1]))
            return false;
    return true;
}

std::string FileTail(const std::filesystem::path& file, std::size_t maxBytes)
{
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    const std::streamoff size = in.tellg();
    if (size <= 0)
        return {};
    const std::streamoff start =
        size > static_cast<std::streamoff>(maxBytes) ? size - static_cast<std::streamoff>(maxBytes) : 0;
    in.seekg(start);
    std::string tail(static_cast<std::size_t>(size - start), '\0');
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    tail.resize(static_cast<std::size_t>(in.gcount()));
    return tail;
}

} // namespace zarvo
