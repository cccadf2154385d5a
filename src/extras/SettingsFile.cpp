#include "extras/SettingsFile.h"

#include <vector>

#include "extras/WorkFiles.h"
#include "extras/ZipCommentFile.h"
#include "job/ProgramVersion.h"
#include "platform/PrivateFiles.h"
#include "platform/ProcessRunner.h"
#include "platform/TextFile.h"

namespace zarvo {

namespace fs = std::filesystem;

namespace {

constexpr const char* kVersionKey = "Vers=";
// Present only while the checksum file item is on: with it off the file
// has the four lines it always had.
constexpr const char* kChecksumFileLine = "Sfv=True";
constexpr size_t kLinesUsed = 5;

// The first five lines; missing ones read as empty. Nothing when the file
// cannot be opened.
std::optional<std::vector<std::string>> readUsedLines(const fs::path& file)
{
    LineReader reader(file);
    if (!reader.isOpen())
        return std::nullopt;
    std::vector<std::string> lines(kLinesUsed);
    for (auto& line : lines)
        if (!reader.next(line))
            break;
    return lines;
}

void writeSettings(const ProgramPlaces& places, const std::string& version, const JobState& state,
                   const std::string& commentLine)
{
    const SettingsAtStart& atStart = state.settings.atStart;
    std::vector<std::string> lines{kVersionKey + version, atStart.reserved2, atStart.reserved3, commentLine};
    if (state.settings.checksumFileOn)
        lines.push_back(kChecksumFileLine);
    replaceLines(places.settingsFile(), lines, FileReaders::OwnerOnly);
}

// The comment line as the file holds it; empty when it cannot be read.
std::string storedCommentLine(const ProgramPlaces& places)
{
    const auto lines = readUsedLines(places.settingsFile());
    return lines ? (*lines)[3] : std::string();
}

bool isRegularFile(const fs::path& p)
{
    std::error_code ec;
    return !p.empty() && fs::is_regular_file(p, ec);
}

void turnOff(const ProgramPlaces& places, JobState& state)
{
    const std::string commentLine = storedCommentLine(places);
    writeSettings(places, state.settings.atStart.storedVersion, state, "");
    // Only the program's own copy in the temp folder is deleted, whatever
    // the line names.
    const fs::path copy = commentLine;
    if (isRegularFile(copy) && isSameFile(copy.parent_path(), places.tempFolder())) {
        std::error_code ec;
        fs::remove(copy, ec);
    }
    state.settings.zipCommentOn = false;
}

Outcome turnOn(const ProgramPlaces& places, JobState& state, Dialogs& dialogs)
{
    const FileDialogRequest request{
        .fileName = "*.txt",
        .filter = "Text files (*.txt)|*.txt",
        .title = "Zip header",
    };
    const auto chosen = dialogs.showOpen(request);
    if (!chosen || chosen->empty())
        return Outcome::none();

    const ZipCommentCheck check = CheckZipCommentFile(*chosen);
    if (check.fault == ZipCommentFault::Missing)
        return Outcome::none();
    if (check.fault != ZipCommentFault::None) {
        Outcome out;
        out.message = ZipCommentFaultMessage(check.fault);
        return out;
    }
    const std::string name = nameAfterLastSlash(*chosen).value_or(*chosen);
    const fs::path copy = places.tempFolder() / name;
    if (name.empty() || !copyWithNormalAttributes(*chosen, copy))
        return Outcome::none();

    state.settings.zipCommentPath = copy.string();
    state.settings.zipCommentOn = true;
    writeSettings(places, state.settings.atStart.storedVersion, state, GetShortFileName(state.settings.zipCommentPath));
    return Outcome::none();
}

} // namespace

void ReadSettingsFileAtStart(const ProgramPlaces& places, JobState& state)
{
    std::error_code ec;
    if (!fs::exists(places.settingsFile(), ec) && !ec) {
        replaceLines(places.settingsFile(), {std::string(kVersionKey) + kProgramVersion, "", ""},
                     FileReaders::OwnerOnly);
        return;
    }
    const auto lines = readUsedLines(places.settingsFile());
    if (!lines)
        return;
    // The first five characters are the key, whatever they hold.
    const std::string& first = (*lines)[0];
    state.settings.atStart.storedVersion = first.size() > 5 ? first.substr(5) : std::string();
    state.settings.atStart.reserved2 = (*lines)[1];
    state.settings.atStart.reserved3 = (*lines)[2];
    state.settings.zipCommentPath = (*lines)[3];
    state.settings.checksumFileOn = (*lines)[4] == kChecksumFileLine;
    if (state.settings.atStart.storedVersion != kProgramVersion)
        writeSettings(places, kProgramVersion, state, state.settings.zipCommentPath);
}

void HandOverSettings(const JobState& read, JobState& state)
{
    state.settings.atStart = read.settings.atStart;
    state.settings.zipCommentPath = read.settings.zipCommentPath;
    state.settings.checksumFileOn = read.settings.checksumFileOn;
}

std::string StoredZipCommentPath(const ProgramPlaces& places)
{
    const auto lines = readUsedLines(places.settingsFile());
    return lines ? (*lines)[3] : std::string();
}

void SetZipCommentOnAtStart(JobState& state)
{
    if (isRegularFile(state.settings.zipCommentPath))
        state.settings.zipCommentOn = true;
}

Outcome ZipCommentClick(const ProgramPlaces& places, JobState& state, Dialogs& dialogs)
{
    createPrivateFolders(places.tempFolder());
    if (state.settings.zipCommentOn) {
        turnOff(places, state);
        return Outcome::none();
    }
    return turnOn(places, state, dialogs);
}

void ChecksumFileClick(const ProgramPlaces& places, JobState& state)
{
    state.settings.checksumFileOn = !state.settings.checksumFileOn;
    writeSettings(places, state.settings.atStart.storedVersion, state, storedCommentLine(places));
}

} // namespace zarvo
