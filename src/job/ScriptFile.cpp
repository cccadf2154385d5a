#include "job/ScriptFile.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "job/Notation.h"
#include "job/ScriptLineTable.h"
#include "job/ScriptLocation.h"
#include "job/SkipEntries.h"
#include "platform/LineEnds.h"
#include "platform/TextFile.h"

namespace zarvo {

namespace {

constexpr const char* kTooLarge = "the script is larger than 16 MiB";

std::string twoDigits(int n)
{
    return zeroPadded(n, 2);
}

std::string headerLine(const std::tm& t)
{
    return std::string(kScriptHeader) + twoDigits(t.tm_mon + 1) + "-" + twoDigits(t.tm_mday) + "-" +
           zeroPadded(t.tm_year + 1900, 4) + "  " + twoDigits(t.tm_hour) + ":" + twoDigits(t.tm_min) + ":" +
           twoDigits(t.tm_sec);
}

// The text from a 1-based character position on; empty when the line is
// shorter.
std::string from(const std::string& line, size_t position)
{
    return line.size() >= position ? line.substr(position - 1) : std::string();
}

// A script that cannot be opened says the system's reason: a missing one
// and a full descriptor table are not the same.
std::string openFailure(ReadRefusal refusal, int openError)
{
    switch (refusal) {
    case ReadRefusal::NotARegularFile:
        return "the script is not a regular file";
    case ReadRefusal::TooLarge:
        return kTooLarge;
    case ReadRefusal::None:
    case ReadRefusal::CannotOpen:
        break;
    }
    const std::string cannotOpen = "the script can't be opened";
    return openError ? cannotOpen + ": " + std::strerror(openError) : cannotOpen;
}

// A script's text held in memory, one byte at a time for the line reader.
struct TextBytes {
    const std::string& text;
    size_t& at;
    int get() { return at < text.size() ? static_cast<unsigned char>(text[at++]) : EOF; }
    void unget(int /*c*/) { --at; }
};

// Lines of the script with their numbers, for the failure report: from a
// file, or from a script's text kept elsewhere (a record of a set).
class ScriptLinesIn {
public:
    explicit ScriptLinesIn(const std::filesystem::path& path)
        : file_(std::make_unique<LineReader>(path, RegularFileOnly{kMaxScriptBytes}))
    {
    }
    // A text in place of a file: told apart from a path by its own type.
    struct Text {
        std::string bytes;
    };
    explicit ScriptLinesIn(Text text)
        : text_(std::move(text.bytes))
    {
    }
    bool isOpen() const { return file_ ? file_->isOpen() : !closed_; }
    // False at the end of the file and at a line no script holds; problem()
    // tells the second from the first.
    bool next(std::string& line)
    {
        ++number_;
        if (!nextLine(line)) {
            if (file_ && file_->refusal() == ReadRefusal::TooLarge)
                problem_ = kTooLarge;
            return false;
        }
        // A NUL would cut a path short where it is handed on.
        if (line.find('\0') != std::string::npos) {
            problem_ = "the line holds a NUL byte";
            return false;
        }
        return true;
    }
    const std::string& problem() const { return problem_; }
    ReadRefusal openRefusal() const { return file_ ? file_->refusal() : ReadRefusal::None; }
    int openError() const { return file_ ? file_->openError() : 0; }
    int number() const { return number_; }
    void close()
    {
        if (file_)
            file_->close();
        closed_ = true;
    }

private:
    bool nextLine(std::string& line)
    {
        if (file_)
            return file_->next(line);
        line.clear();
        if (closed_ || text_.size() > kMaxScriptBytes)
            return false;
        TextBytes bytes{text_, at_};
        std::string end;
        return ReadTextLine(bytes, line, end);
    }

    std::unique_ptr<LineReader> file_;
    std::string text_;
    size_t at_ = 0;
    bool closed_ = false;
    int number_ = 0;
    std::string problem_;
};

class ScriptReader {
public:
    ScriptReader(PackagingJob& job, ScriptLinesIn in, const std::filesystem::path& resolveFrom)
        : job_(job)
        , in_(std::move(in))
        , resolveFrom_(resolveFrom)
    {
    }

    // False at the first failure; reason_ tells which.
    bool read()
    {
        if (!in_.isOpen())
            return fail(openFailure(in_.openRefusal(), in_.openError()));
        job_.setResolveFrom(resolveFrom_);
        std::string line;
        if (!take(line))
            return false; // header: anything
        for (const ScriptLine& entry : ScriptLineTable()) {
            if (entry.beforeReading)
                entry.beforeReading(job_);
            if (!take(line))
                return false;
            if (entry.read)
                if (const char* refused = entry.read(job_, from(line, entry.valueAt)))
                    return fail(refused);
            if (entry.skipBlockFollows && !readSkipBlock())
                return false;
        }
        in_.close();
        return true;
    }

    int failedLine() const { return failedLine_; }
    const std::string& reason() const { return reason_; }

private:
    bool take(std::string& line)
    {
        if (in_.next(line))
            return true;
        return fail(in_.problem().empty() ? "the script ends early" : in_.problem());
    }

    bool fail(const std::string& why)
    {
        failedLine_ = in_.isOpen() ? in_.number() : 0;
        reason_ = failedLine_ > 0 ? "line " + std::to_string(failedLine_) + ": " + why : why;
        in_.close();
        return false;
    }

    // Up to the first empty line; the entries are added to what the skip
    // list already holds. The list is set once for the block: the entries
    // read so far stay set when the file ends inside it.
    bool readSkipBlock()
    {
        std::string skip = job_.skipList();
        std::string line;
        for (;;) {
            if (!in_.next(line)) {
                job_.setSkipList(skip);
                return fail(in_.problem().empty() ? "the script ends inside the skip block" : in_.problem());
            }
            if (line.empty())
                break;
            skip += line;
            skip += kCrLf;
        }
        job_.setSkipList(skip);
        return true;
    }

    PackagingJob& job_;
    ScriptLinesIn in_;
    std::filesystem::path resolveFrom_;
    int failedLine_ = 0;
    std::string reason_;
};

} // namespace

std::vector<std::string> ScriptLines(const PackagingJob& job, const std::tm& now)
{
    std::vector<std::string> lines{headerLine(now)};
    for (const ScriptLine& entry : ScriptLineTable()) {
        lines.push_back(entry.key + (entry.write ? entry.write(job) : std::string()));
        if (entry.skipBlockFollows)
            lines.push_back(job.skipList());
    }
    return lines;
}

namespace {

// A script's lines end at CR, LF or both when it is read back, so a field
// holding either would come back as other lines: such a job is not written.
// The skip block is the one field of several lines, one entry each.
bool readsBackAsWritten(const std::vector<std::string>& lines, const std::string& skipBlock)
{
    for (const std::string& line : lines)
        if (line != skipBlock && HoldsLineBreak(line))
            return false;
    std::string entries = skipBlock;
    for (size_t at = entries.find("\r\n"); at != std::string::npos; at = entries.find("\r\n", at))
        entries.replace(at, 2, " ");
    return !HoldsLineBreak(entries);
}

} // namespace

bool WriteScript(const PackagingJob& job, const std::filesystem::path& path, Clock& clock)
{
    const std::vector<std::string> lines = ScriptLines(job, clock.now());
    return readsBackAsWritten(lines, job.skipList()) && replaceLines(path, lines);
}

ScriptReadResult ReadScript(PackagingJob& job, const JobState& state, const std::filesystem::path& startFolder)
{
    const std::string& path = state.session.scriptPath;
    ScriptReader reader(job, ScriptLinesIn(std::filesystem::path(ResolvedPath(path, startFolder))),
                        ScriptPathsFolder(path, startFolder));
    ScriptReadResult result;
    result.ok = reader.read();
    if (result.ok)
        return result;
    result.failedLine = reader.failedLine();
    result.reason = "Error in script \"" + state.session.scriptPath + "\": " + reader.reason();
    if (!isUnattended(state.session.launchMode))
        result.outcome.message = errorMessage(std::string(kScriptError) + "\n" + result.reason, Icon::Stop);
    return result;
}

std::string ScriptText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + kCrLf;
    return text;
}

ScriptReadResult ReadScriptText(PackagingJob& job, const std::string& text, const std::filesystem::path& resolveFrom)
{
    ScriptReader reader(job, ScriptLinesIn(ScriptLinesIn::Text{text}), resolveFrom);
    ScriptReadResult result;
    result.ok = reader.read();
    result.failedLine = reader.failedLine();
    result.reason = reader.reason();
    return result;
}

} // namespace zarvo
