#include "job/ScriptFile.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "job/Notation.h"
#include "platform/TextFile.h"

namespace zarvo {

namespace {

constexpr int kNameLimitWhileLoading = 20;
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

// The leading number as a whole number; nothing when it does not fit one
// (too large, or not finite), which the controls cannot take either.
std::optional<long long> wholeNumber(const std::string& text)
{
    const double v = leadingNumber(text);
    if (!std::isfinite(v) || std::fabs(v) > 2147483647.0)
        return std::nullopt;
    return roundHalfEven(v);
}

std::string openFailure(ReadRefusal refusal)
{
    switch (refusal) {
    case ReadRefusal::NotARegularFile: return "the script is not a regular file";
    case ReadRefusal::TooLarge: return kTooLarge;
    case ReadRefusal::None:
    case ReadRefusal::CannotOpen: break;
    }
    return "the script can't be opened";
}

// Lines of the script with their numbers, for the failure report.
class ScriptLinesIn {
public:
    explicit ScriptLinesIn(const std::filesystem::path& path) : reader_(path, RegularFileOnly{kMaxScriptBytes}) {}
    bool isOpen() const { return reader_.isOpen(); }
    // False at the end of the file and at a line no script holds; problem()
    // tells the second from the first.
    bool next(std::string& line)
    {
        ++number_;
        if (!reader_.next(line)) {
            if (reader_.refusal() == ReadRefusal::TooLarge)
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
    ReadRefusal openRefusal() const { return reader_.refusal(); }
    int number() const { return number_; }
    void close() { reader_.close(); }

private:
    LineReader reader_;
    int number_ = 0;
    std::string problem_;
};

class ScriptReader {
public:
    ScriptReader(PackagingJob& job, const std::filesystem::path& path, const std::filesystem::path& resolveFrom)
        : job_(job), in_(path), resolveFrom_(resolveFrom)
    {
    }

    // False at the first failure; reason_ tells which.
    bool read()
    {
        if (!in_.isOpen())
            return fail(openFailure(in_.openRefusal()));
        job_.setResolveFrom(resolveFrom_);
        std::string line;
        if (!take(line))
            return false; // header: anything
        if (!take(line))
            return false;
        job_.setSourcePath(from(line, 9));
        if (!take(line))
            return false; // "Skip: "
        if (!readSkipBlock())
            return false;

        if (!take(line))
            return false;
        job_.setDizPath(from(line, 6));

        if (!take(line))
            return false;
        const auto autoNumber = textToBool(from(line, 8));
        if (!autoNumber)
            return fail("the numbering value is neither True, False nor a whole number");
        job_.setDizAutoNumber(*autoNumber);

        if (!take(line))
            return false;
        job_.setDizColumn(from(line, 6));
        if (!take(line))
            return false;
        job_.setDizLine(from(line, 6));
        if (!take(line))
            return false;
        job_.setNfoPath(from(line, 6));

        if (!take(line))
            return false;
        const auto firstOnly = wholeNumber(from(line, 6));
        if (!firstOnly || !job_.setExtraFirstZipOnly(static_cast<int>(*firstOnly)))
            return fail("the first-zip-only value is not a check-box value");

        if (!take(line))
            return false;
        if (!readExtraKind(from(line, 7)))
            return fail("the extra's kind is neither True, False nor a whole number");

        if (!take(line))
            return false;
        job_.setExtraPath(from(line, 8));
        if (!take(line))
            return false;
        job_.setZipFolder(from(line, 6));

        job_.setArchiveNameLimit(kNameLimitWhileLoading);
        if (!take(line))
            return false;
        job_.setArchiveName(from(line, 7));

        if (!take(line))
            return false;
        const auto size = wholeNumber(from(line, 8));
        if (!size || *size < 0 || *size > PackagingJob::kMaxVolumeSize ||
            !job_.setVolumeSize(static_cast<int>(*size)))
            return fail("the volume size is outside 0 to 199");
        if (job_.volumeSize() != 0)
            job_.setArchiveNameLimit(PackagingJob::kDefaultNameLimit);

        if (!take(line))
            return false;
        const auto compression = wholeNumber(from(line, 8));
        if (!compression || *compression < 0 || *compression > PackagingJob::kMaxCompression ||
            !job_.setCompression(static_cast<int>(*compression)))
            return fail("the compression is outside 0 to 5");

        if (!take(line))
            return false;
        const auto zipExtra = wholeNumber(from(line, 8));
        if (!zipExtra)
            return fail("the zip extra value is not a number");
        job_.setZipExtra(*zipExtra != 0);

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

    // Exactly "False" selects the Directory option; any other text is
    // converted and given to the File option, where false only clears it.
    bool readExtraKind(const std::string& text)
    {
        if (text == "False") {
            job_.setExtraKind(ExtraKind::Directory);
            return true;
        }
        const auto isFile = textToBool(text);
        if (!isFile)
            return false;
        if (*isFile)
            job_.setExtraKind(ExtraKind::File);
        else if (job_.extraKind() == ExtraKind::File)
            job_.setExtraKind(ExtraKind::Unset);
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
    return {
        headerLine(now),
        "Source: " + job.sourcePath(),
        "Skip: ",
        job.skipList(),
        "Diz: " + job.dizPath(),
        "AutoN: " + boolText(job.dizAutoNumber()),
        "Col: " + job.dizColumn(),
        "Lin: " + job.dizLine(),
        "Nfo: " + job.nfoPath(),
        " 1st:" + numberText(job.extraFirstZipOnly()),
        " File:" + boolText(job.extraIsFile()),
        " Extra:" + job.extraPath(),
        "Zip: " + job.zipFolder(),
        " name:" + job.archiveName(),
        " Size:" + numberText(job.volumeSize()),
        " Solid:" + numberText(job.compression()),
        " Extra:" + numberText(job.zipExtra() ? -1 : 0),
    };
}

bool WriteScript(const PackagingJob& job, const std::filesystem::path& path, Clock& clock)
{
    return replaceLines(path, ScriptLines(job, clock.now()));
}

ScriptReadResult ReadScript(PackagingJob& job, const JobState& state, const std::filesystem::path& resolveFrom)
{
    ScriptReader reader(job, state.scriptPath, resolveFrom);
    ScriptReadResult result;
    result.ok = reader.read();
    if (result.ok)
        return result;
    result.failedLine = reader.failedLine();
    result.reason = "Error in script \"" + state.scriptPath + "\": " + reader.reason();
    if (!isUnattended(state.launchMode))
        result.outcome.message = errorMessage(kScriptError, Icon::Stop);
    return result;
}

} // namespace zarvo
