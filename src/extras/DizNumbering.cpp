#include "extras/DizNumbering.h"

#include <cmath>
#include <optional>

#include "extras/WorkFiles.h"
#include "job/LaunchOutcome.h"
#include "job/Notation.h"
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

Outcome failed(JobState& state, Focus focus, const char* text)
{
    state.dizTestPassed = false;
    Outcome out = Outcome::showPage(Page::Diz, focus);
    if (text && !isUnattended(state.launchMode))
        out.message = errorMessage(text, Icon::Exclamation);
    return out;
}

} // namespace

std::string NumberText(int zipIndex, int zipCount, bool threeDigits)
{
    const int width = threeDigits ? 3 : 2;
    return zeroPadded(zipIndex, width) + "/" + zeroPadded(zipCount, width);
}

Outcome TestDizNumbering(const PackagingJob& job, JobState& state, const ProgramPlaces& places, Launcher& launcher)
{
    if (job.dizPath().empty() || !job.dizAutoNumber())
        return Outcome::none();

    Placement at;
    if (const auto box = refusedBox(job, at))
        return failed(state, *box, nullptr);

    const std::string sample = state.threeDigitNumbers ? "001/999" : "01/99";
    const fs::path diz = job.resolved(job.dizPath());
    const fs::path copy = places.dizTestCopy();

    std::error_code ec;
    if (!fs::is_regular_file(diz, ec) || isSameFile(diz, copy))
        return failed(state, Focus::None, kDizUnreadable);
    UserTextReader reader(diz);
    if (!reader.isOpen())
        return failed(state, Focus::None, kDizUnreadable);
    LineWriter writer(copy, FileReaders::OwnerOnly);
    if (!writer.isOpen())
        return failed(state, Focus::None, kDizTestCopyUnwritable);

    double n = 1;
    TextLine line;
    while (reader.next(line)) {
        if (n == at.line) {
            if (!hasRoom(line.text, at.column))
                return failed(state, Focus::DizColumn, kColumnTooHigh);
            overwriteAt(line.text, at.column, sample);
        }
        if (!writer.write(line.text + line.end))
            return failed(state, Focus::None, kDizTestCopyUnwritable);
        n += 1;
    }
    reader.close();
    if (!writer.close())
        return failed(state, Focus::None, kDizTestCopyUnwritable);

    if (at.line > n - 1)
        return failed(state, Focus::DizLine, kLineTooHigh);

    state.dizTestPassed = true;
    // The editor reads the copy later; it stays until the next test or the
    // shut-down clean-up.
    if (state.dizTestShowsResult)
        return OutcomeOfLaunch(copy.string(), launcher.openInEditor(copy.string()));
    fs::remove(copy, ec);
    return Outcome::none();
}

bool WriteNumberedDiz(const PackagingJob& job, const JobState& state, const ProgramPlaces& places)
{
    const auto at = placementForRun(job);
    if (!at)
        return false;
    const fs::path diz = job.resolved(job.dizPath());
    std::error_code ec;
    if (!fs::is_regular_file(diz, ec) || !ensureWorkingCopies(places) || isSameFile(diz, places.workingDiz()))
        return false;
    UserTextReader reader(diz);
    if (!reader.isOpen())
        return false;
    LineWriter writer(places.workingDiz(), FileReaders::OwnerOnly);
    if (!writer.isOpen())
        return false;

    const std::string number = NumberText(state.zipIndex, state.zipCount, state.threeDigitNumbers);
    double n = 1;
    TextLine line;
    while (reader.next(line)) {
        if (n == at->line) {
            if (hasRoom(line.text, at->column))
                overwriteAt(line.text, at->column, number);
            else
                line.text += number;
        }
        if (!writer.write(line.text + line.end))
            return false;
        n += 1;
    }
    return writer.close();
}

bool CopyDizToWorking(const PackagingJob& job, const ProgramPlaces& places)
{
    return !job.dizPath().empty() && ensureWorkingCopies(places) &&
           copyWithNormalAttributes(job.resolved(job.dizPath()), places.workingDiz());
}

} // namespace zarvo
