#include "extras/DizNumbering.h"

#include <cmath>
#include <optional>

#include "extras/WorkFiles.h"
#include "job/LaunchOutcome.h"
#include "job/Notation.h"
#include "platform/PrivateFiles.h"
#include "platform/TextFile.h"
#include "platform/UserTextFile.h"

namespace zarvo {

namespace fs = std::filesystem;

namespace {

// The room test asks for this many characters from the column whatever
// the width of the number.
constexpr double kRoomNeeded = 7;

struct Placement {
    double line = 0;
    double column = 0;
};

bool hasRoom(const std::string& line, double column)
{
    return column + (kRoomNeeded - 1) <= static_cast<double>(line.size());
}

// Overwrites from the 1-based column; the line keeps its length.
void overwriteAt(std::string& line, double column, const std::string& text)
{
    const size_t start = static_cast<size_t>(column) - 1;
    const size_t count = std::min(text.size(), line.size() - start);
    line.replace(start, count, text, 0, count);
}

bool isWholeNumber(double v)
{
    return std::isfinite(v) && v == std::floor(v);
}

// The boxes accept any text. An empty box or "0" points the user at it, and
// so does a column that is not a whole number of 1 or more, or a line that
// is negative or fractional. A line that reads as 0 ("00", "abc") numbers
// no line.
std::optional<Focus> refusedBox(const PackagingJob& job, Placement& at)
{
    if (job.dizColumn().empty())
        return Focus::DizColumn;
    if (job.dizLine().empty())
        return Focus::DizLine;
    if (job.dizColumn() == "0")
        return Focus::DizColumn;
    if (job.dizLine() == "0")
        return Focus::DizLine;
    at.column = leadingNumber(job.dizColumn());
    at.line = leadingNumber(job.dizLine());
    if (!isWholeNumber(at.column) || at.column < 1)
        return Focus::DizColumn;
    if (!isWholeNumber(at.line) || at.line < 0)
        return Focus::DizLine;
    return std::nullopt;
}

std::optional<Placement> placementForRun(const PackagingJob& job)
{
    Placement at;
    if (refusedBox(job, at))
        return std::nullopt;
    return at;
}

// The one-line reason names the failure in the window's words; a refused
// box, which the window only points at, by its box.
std::string failureReason(Focus focus, const char* text)
{
    const std::string failed = "the diz numbering test failed: ";
    if (text)
        return failed + text;
    return failed +
           (focus == Focus::DizLine ? "no usable number in the Line box" : "no usable number in the Column box");
}

Outcome failed(JobState& state, Focus focus, const char* text)
{
    state.session.dizTestPassed = false;
    Outcome out = Outcome::showPage(Page::Diz, focus);
    if (text && !isUnattended(state.session.launchMode))
        out.message = errorMessage(text, Icon::Exclamation);
    out.reason = failureReason(focus, text);
    return out;
}

// The diz read in memory with number written at the line and column; when
// the line has no room for the test's seven characters, appendWhenNoRoom
// adds the number at its end, otherwise noRoom is set and the bytes end
// before that line. lines counts the
// lines read. Nothing when the diz cannot be read.
std::optional<std::string> numberedBytes(const fs::path& diz, const Placement& at, const std::string& number,
                                         bool appendWhenNoRoom, bool& noRoom, double& lines)
{
    UserTextReader reader(diz);
    if (!reader.isOpen())
        return std::nullopt;
    std::string bytes;
    double n = 1;
    TextLine line;
    while (reader.next(line)) {
        if (n == at.line) {
            if (hasRoom(line.text, at.column))
                overwriteAt(line.text, at.column, number);
            else if (appendWhenNoRoom)
                line.text += number;
            else {
                noRoom = true; // the bytes end before this line
                lines = n;
                return bytes;
            }
        }
        bytes += line.text + line.end;
        n += 1;
    }
    lines = n - 1;
    return bytes;
}

} // namespace

std::string NumberText(int zipIndex, int zipCount, bool threeDigits)
{
    const int width = threeDigits ? 3 : 2;
    return zeroPadded(zipIndex, width) + "/" + zeroPadded(zipCount, width);
}

DizNumberingCheck CheckDizNumbering(const PackagingJob& job, bool threeDigits, const ProgramPlaces& places)
{
    DizNumberingCheck check;
    Placement at;
    if (const auto box = refusedBox(job, at)) {
        check.focus = *box;
        return check;
    }
    const fs::path diz = job.resolved(job.dizPath());
    std::error_code ec;
    check.text = kDizUnreadable;
    if (!fs::is_regular_file(diz, ec) || isSameFile(diz, places.dizTestCopy()))
        return check;
    bool noRoom = false;
    double lines = 0;
    const auto bytes = numberedBytes(diz, at, threeDigits ? "001/999" : "01/99", false, noRoom, lines);
    if (!bytes)
        return check;
    check.read = true;
    check.sample = *bytes;
    if (noRoom) {
        check.focus = Focus::DizColumn;
        check.text = kColumnTooHigh;
        return check;
    }
    if (at.line > lines) {
        check.focus = Focus::DizLine;
        check.text = kLineTooHigh;
        return check;
    }
    check.passed = true;
    check.text = nullptr;
    return check;
}

Outcome TestDizNumbering(const PackagingJob& job, JobState& state, const ProgramPlaces& places, Launcher& launcher,
                         DizTestFiles files)
{
    if (job.dizPath().empty() || !job.dizAutoNumber())
        return Outcome::none();
    const DizNumberingCheck check = CheckDizNumbering(job, state.run.threeDigitNumbers, places);
    const fs::path copy = places.dizTestCopy();
    const bool shown = state.session.dizTestShowsResult && files == DizTestFiles::Written;
    if (check.read && files == DizTestFiles::Written) {
        std::error_code ec;
        fs::remove(copy, ec);
        // The editor reads the copy later, also as far as a failed test got;
        // it stays until the next test or the shut-down clean-up.
        if (state.session.dizTestShowsResult) {
            LineWriter writer(copy, FileReaders::OwnerOnly);
            if (!writer.isOpen() || !writer.write(check.sample) || !writer.close())
                return failed(state, Focus::None, kDizTestCopyUnwritable);
        }
    }
    if (!check.passed)
        return failed(state, check.focus, check.text);
    state.session.dizTestPassed = true;
    if (shown)
        return OutcomeOfLaunch(copy.string(), launcher.openInEditor(copy.string()));
    return Outcome::none();
}

std::optional<std::string> NumberedDiz(const PackagingJob& job, int zipIndex, int zipCount, bool threeDigits)
{
    const auto at = placementForRun(job);
    const fs::path diz = job.resolved(job.dizPath());
    std::error_code ec;
    if (!at || !fs::is_regular_file(diz, ec))
        return std::nullopt;
    bool noRoom = false;
    double lines = 0;
    return numberedBytes(diz, *at, NumberText(zipIndex, zipCount, threeDigits), true, noRoom, lines);
}

bool WriteNumberedDiz(const PackagingJob& job, const JobState& state, const ProgramPlaces& places)
{
    if (!ensureWorkingCopies(places) || isSameFile(job.resolved(job.dizPath()), places.workingDiz()))
        return false;
    const auto bytes = NumberedDiz(job, state.run.zipIndex, state.run.zipCount, state.run.threeDigitNumbers);
    if (!bytes)
        return false;
    return rewritePrivateFile(places.workingDiz(), *bytes);
}

bool CopyDizToWorking(const PackagingJob& job, const ProgramPlaces& places)
{
    return !job.dizPath().empty() && ensureWorkingCopies(places) &&
           copyWithNormalAttributes(job.resolved(job.dizPath()), places.workingDiz());
}

} // namespace zarvo
