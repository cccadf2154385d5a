/*
 * Keeps a text record of a release set in its work folder: written whole, extended by one line for
 * each named zip, read back and removed. ReleaseRecordText fixes the order of the lines, and
 * fields() lists the same order for Parser, which refuses a record at the first line that differs.
 * The zip lines come last and without a count, so that AppendNamedZips can add to the file's end
 * without rewriting the rest. Reading goes from readBounded through linesOf to Parser, and yields
 * either a full record or a reason.
 */
#include "run/ReleaseRecord.h"

#include "platform/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>

namespace zarvo {

namespace fs = std::filesystem;

namespace {

// The first line's words before the format number: what tells a record
// from any other file at its name.
constexpr std::string_view kHeader = "zarvo32 release record ";
// The record a finish reads is a few hundred bytes a volume; anything far
// larger is not one.
constexpr uint64_t kMaxRecordBytes = 8ull << 20;

// A value as it stands on its line: a byte that would end or blur the
// line (a line break, a tab, any control byte) and the escape byte itself
// become %XX; every other byte, spaces and non-ASCII bytes too, stays as
// it is, so that the user reads a path as it is.
std::string escaped(std::string_view value)
{
    // "50%" becomes "50%25" and a tab becomes "%09". Escaping the percent sign itself is what lets
    // unescaped() tell a written escape from a percent sign in a path.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        // Where char is signed, a non-ASCII byte is negative and would pass as a control byte
        // below; the cast keeps it out of that test and makes the shift index the table correctly.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '%') {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

// Takes small letters too, though escaped() writes capitals. Gives -1 for a character that is no
// hex digit.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<std::string> unescaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must be there: "%2" at the end of the text is refused rather than read past
        // its end.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = hexDigit(text[i + 1]);
        const int low = hexDigit(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        // Together with the loop's own step this passes the whole escape, so a decoded byte is not
        // looked at again: "%2541" gives "%41", not "A".
        i += 2;
    }
    return out;
}

std::string onOff(bool on)
{
    return on ? "on" : "off";
}

// Eight digits and the closing zero byte fill the array. The leading zeros matter, as crcOf takes
// exactly eight characters: 31 is written "0000001F".
std::string hex8(uint32_t value)
{
    std::array<char, 9> text{};
    std::snprintf(text.data(), text.size(), "%08X", value);
    return text.data();
}

// A dated record gives the fixed layout of 19 characters whose positions dateOf checks; an undated
// one gives the word "none".
std::string dateText(const ReleaseRecord& r)
{
    if (!r.dated)
        return "none";
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02d %02d:%02d:%02d", r.year, r.month, r.day, r.hour, r.minute,
                  r.second);
    return text.data();
}

// The space is written even before an empty value, and keyAndValue reads such a line back as the
// key with an empty value. The value must be escaped already if it can hold a line break.
std::string line(std::string_view key, std::string_view value)
{
    std::string out(key);
    out += ' ';
    out += value;
    out += '\n';
    return out;
}

// ---- reading ----

// The words of a value split at single spaces; the last word takes the rest
// of the line (a path may hold spaces).
std::optional<std::vector<std::string_view>> words(std::string_view value, size_t count)
{
    // For a count of 4, "1440000 17 42 my demo.rar" gives "1440000", "17", "42" and "my demo.rar".
    // The results are views into the given text and are valid only as long as it is.
    std::vector<std::string_view> out;
    while (out.size() + 1 < count) {
        const size_t space = value.find(' ');
        // A space at the very start means an empty word, as two spaces in a row would make, and
        // the line is refused.
        if (space == std::string_view::npos || space == 0)
            return std::nullopt;
        out.push_back(value.substr(0, space));
        value.remove_prefix(space + 1);
    }
    out.push_back(value);
    return out;
}

// The whole text must be one number in the range of its type: an empty text, "12x" and an
// overflowing value all fail. After "12x" the output already holds 12, so callers must not use it
// when this returns false.
template <typename Number>
bool number(std::string_view text, Number& out, int base = 10)
{
    if (text.empty() || text.front() == '+')
        return false;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, out, base);
    return error == std::errc() && stop == end;
}

bool onOrOff(std::string_view text, bool& out)
{
    if (text != "on" && text != "off")
        return false;
    out = text == "on";
    return true;
}

// Eight hex digits fit 32 bits exactly, so the length test also rules out an overflow.
bool crcOf(std::string_view text, uint32_t& out)
{
    return text.size() == 8 && number(text, out, 16);
}

// The target is changed only when the whole text could be decoded; a broken escape leaves it as it
// was.
bool escapedValue(std::string_view text, std::string& out)
{
    auto value = unescaped(text);
    if (!value)
        return false;
    out = std::move(*value);
    return true;
}

// The words are those ReleaseRecordText writes; a new archiver needs its word in both places.
bool archiverOf(std::string_view text, Archiver& out)
{
    if (text == "rar")
        out = Archiver::Rar;
    else if (text == "ace")
        out = Archiver::Ace;
    else
        return false;
    return true;
}

bool inRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

bool dateOf(std::string_view text, ReleaseRecord& r)
{
    if (text == "none") {
        r.dated = false;
        return true;
    }
    // yyyy-mm-dd hh:mm:ss
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return false;
    // The length and separators were checked above, so each piece has its full width. The second
    // may be 60, for a leap second.
    const bool read = number(text.substr(0, 4), r.year) && number(text.substr(5, 2), r.month) &&
                      number(text.substr(8, 2), r.day) && number(text.substr(11, 2), r.hour) &&
                      number(text.substr(14, 2), r.minute) && number(text.substr(17, 2), r.second);
    r.dated = true;
    return read && inRange(r.month, 1, 12) && inRange(r.day, 1, 31) && inRange(r.hour, 0, 23) &&
           inRange(r.minute, 0, 59) && inRange(r.second, 0, 60);
}

bool volumeOf(std::string_view text, ReleaseRecord& r)
{
    // Size, modification time, inode, name. The name stands last because it may hold spaces, and
    // the volume joins the record only after all four were read.
    const auto w = words(text, 4);
    RecordedVolume v;
    if (!w || !number((*w)[0], v.size) || !number((*w)[1], v.modifiedNs) || !number((*w)[2], v.inode) ||
        !escapedValue((*w)[3], v.name) || v.name.empty())
        return false;
    r.volumes.push_back(std::move(v));
    return true;
}

bool fileOf(std::string_view text, ReleaseRecord& r)
{
    const auto w = words(text, 5);
    if (!w)
        return false;
    // The kind must be one of the four words below, so an unknown kind refuses the record instead
    // of being carried along unnoticed.
    RecordedFile f;
    f.kind = std::string((*w)[0]);
    if (f.kind != "diz" && f.kind != "nfo" && f.kind != "extra" && f.kind != "comment")
        return false;
    if (!number((*w)[1], f.size) || !number((*w)[2], f.modifiedNs) || !crcOf((*w)[3], f.crc) ||
        !escapedValue((*w)[4], f.path) || f.path.empty())
        return false;
    r.releaseFiles.push_back(std::move(f));
    return true;
}

std::optional<RecordedZip> zipOf(std::string_view text)
{
    // The test for missing words comes first in the chain, since the later ones look into them.
    // The index counts from 1, and a zip without a path is refused.
    const auto w = words(text, 7);
    RecordedZip z;
    if (!w || !number((*w)[0], z.index) || z.index < 1 || !number((*w)[1], z.size) || !number((*w)[2], z.inode) ||
        !crcOf((*w)[3], z.volumeCrc) || !number((*w)[4], z.dizTimeNs) || !number((*w)[5], z.nfoTimeNs) ||
        !escapedValue((*w)[6], z.path) || z.path.empty())
        return std::nullopt;
    return z;
}

bool zipLineOf(std::string_view text, ReleaseRecord& r)
{
    auto zip = zipOf(text);
    if (!zip)
        return false;
    r.named.push_back(std::move(*zip));
    return true;
}

// The lines of the record's first part, in the order they are written; a
// counted field gives the number of the lines of `each` that follow it.
struct Field {
    // `read` takes the value of the key's own line. When `each` is set, that line held a count,
    // and as many lines with the key `each` follow, each read by `readEach`.
    const char* key;
    std::function<bool(std::string_view, ReleaseRecord&)> read;
    const char* each = nullptr;
    std::function<bool(std::string_view, ReleaseRecord&)> readEach = nullptr;
};

// The order must stay that of ReleaseRecordText: a field added, moved or renamed in one place
// alone makes every newly written record unreadable. The count readers hold a reference to
// `counted`, so it must outlive the returned list.
std::vector<Field> fields(size_t& counted)
{
    auto text = [](std::string ReleaseRecord::*member) {
        return [member](std::string_view v, ReleaseRecord& r) { return escapedValue(v, r.*member); };
    };
    auto flag = [](bool ReleaseRecord::*member) {
        return [member](std::string_view v, ReleaseRecord& r) { return onOrOff(v, r.*member); };
    };
    // One counter serves scripts, volumes and files, because the parser reads all lines of one
    // group before it comes to the next count.
    auto count = [&counted](std::string_view v, ReleaseRecord&) { return number(v, counted); };
    return {
        {"program", text(&ReleaseRecord::programVersion)},
        {"script-lines", count, "script",
         [](std::string_view v, ReleaseRecord& r) {
             std::string value;
             if (!escapedValue(v, value))
                 return false;
             r.scriptLines.push_back(std::move(value));
             return true;
         }},
        {"resolve-from", text(&ReleaseRecord::resolveFrom)},
        {"archiver", [](std::string_view v, ReleaseRecord& r) { return archiverOf(v, r.archiver); }},
        {"date", dateOf},
        {"date-stamp", text(&ReleaseRecord::dateStamp)},
        {"zip-folder", text(&ReleaseRecord::zipFolder)},
        {"level", [](std::string_view v,
                     ReleaseRecord& r) { return number(v, r.compressionLevel) && inRange(r.compressionLevel, 0, 9); }},
        {"zip-comment", flag(&ReleaseRecord::zipCommentOn)},
        {"zip-comment-file", text(&ReleaseRecord::zipCommentPath)},
        {"checksum-file", flag(&ReleaseRecord::checksumFileOn)},
        {"three-digit-numbers", flag(&ReleaseRecord::threeDigitNumbers)},
        {"zip-count", [](std::string_view v, ReleaseRecord& r) { return number(v, r.zipCount) && r.zipCount >= 1; }},
        {"nfo-name", text(&ReleaseRecord::nfoFileName)},
        {"volumes", count, "volume", volumeOf},
        {"files", count, "file", fileOf},
    };
}

// The line split at its first space: key and value.
std::pair<std::string_view, std::string_view> keyAndValue(std::string_view text)
{
    // Only the first space divides: "zip-folder /my zips" gives "zip-folder" and "/my zips". A
    // line without a space is all key.
    const size_t space = text.find(' ');
    if (space == std::string_view::npos)
        return {text, {}};
    return {text.substr(0, space), text.substr(space + 1)};
}

// The text's lines; a last line without its line end is kept as it is for
// the parser to refuse.
std::vector<std::string_view> linesOf(std::string_view text, bool& cut)
{
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            // A text of "a\nb" gives both lines and sets the flag, because "b" lacks its line end.
            cut = true;
            out.push_back(text);
            break;
        }
        std::string_view one = text.substr(0, end);
        // A carriage return before the line end is dropped. No written value loses a byte by this,
        // since escaped() turns its own carriage returns into "%0D".
        if (!one.empty() && one.back() == '\r')
            one.remove_suffix(1);
        out.push_back(one);
        text.remove_prefix(end + 1);
    }
    return out;
}

class Parser {
public:
    // The lines are views into the text, which must therefore live until parse() has returned.
    Parser(std::string_view text, const fs::path& shownAs)
        : lines_(linesOf(text, cut_))
        , name_("the record of the set " + shownAs.string())
    {
    }

    ReleaseRecordRead parse()
    {
        ReleaseRecord record;
        if (!header(record))
            return refusal();
        size_t counted = 0;
        // Walks the fixed first part. A count larger than the lines that follow ends in a refusal
        // from take() at the first missing line; nothing is reserved by the count beforehand.
        for (const Field& field : fields(counted)) {
            if (!take(field.key, field.read, record))
                return refusal();
            for (size_t i = 0; field.each && i < counted; ++i)
                if (!take(field.each, field.readEach, record))
                    return refusal();
        }
        // Zip lines have no count, so they run to the end of the text, and a line of another kind
        // among them refuses the record. None at all is valid: no zip was recorded yet.
        while (at_ < lines_.size())
            if (!take("zip", zipLineOf, record))
                return refusal();
        // A cut line can still parse, for example with a path that lost its last letters, so the
        // flag alone refuses it. Asked last, it lets a malformed line be named with its number
        // first.
        if (cut_)
            return {std::nullopt, name_ + " ends in a cut line"};
        return {std::move(record), {}};
    }

private:
    bool header(ReleaseRecord& record)
    {
        const std::string_view first = lines_.empty() ? std::string_view() : lines_.front();
        // The prefix test stands first, since taking the rest of a line shorter than the header
        // would throw. What follows the header must be a number and nothing else.
        if (!first.starts_with(kHeader) || !number(first.substr(kHeader.size()), record.format)) {
            reason_ = name_ + " is not a record of a set";
            return false;
        }
        // Only the very same format is read, neither a lower nor a higher one, because fields()
        // knows a single layout.
        if (record.format != kReleaseRecordFormat) {
            reason_ = name_ + " is of format " + std::to_string(record.format) + ", which this version cannot read";
            return false;
        }
        at_ = 1;
        return true;
    }

    // Reads the line at at_ if it has the expected key and a good value, and only then moves on.
    // On failure it leaves the reason for refusal(), with the line counted from 1 as an editor
    // shows it.
    bool take(const char* key, const std::function<bool(std::string_view, ReleaseRecord&)>& read, ReleaseRecord& record)
    {
        if (at_ >= lines_.size()) {
            reason_ = name_ + " lacks its line \"" + key + "\"";
            return false;
        }
        const auto [lineKey, value] = keyAndValue(lines_[at_]);
        if (lineKey != key) {
            reason_ = name_ + " has \"" + std::string(lineKey) + "\" at line " + std::to_string(at_ + 1) +
                      " where its line \"" + key + "\" belongs";
            return false;
        }
        if (!read(value, record)) {
            reason_ = name_ + " has a malformed line " + std::to_string(at_ + 1) + " (\"" + key + "\")";
            return false;
        }
        ++at_;
        return true;
    }

    ReleaseRecordRead refusal() const { return {std::nullopt, reason_}; }

    // Must stay declared before lines_: members are initialized in this order, and linesOf sets
    // the flag while lines_ is made. Declared after it, the flag would be reset to false and a cut
    // line would go unnoticed.
    bool cut_ = false;
    std::vector<std::string_view> lines_;
    std::string name_;
    std::string reason_;
    size_t at_ = 0;
};

// Reads the whole of a regular file, no link followed, of at most the
// record's size; the reason when it cannot.
std::string readBounded(const fs::path& path, std::string& bytes)
{
    const std::string name = "the record of the set " + path.string();
    // O_NONBLOCK keeps the open from waiting for a writer when a pipe lies at this name; the test
    // for a regular file then turns it away. O_NOFOLLOW makes a link fail with ELOOP, which gets
    // its own wording.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP)
            return name + " is a symbolic link";
        return "cannot read " + name + ": " + std::strerror(errno);
    }
    struct stat info {};
    std::string reason;
    // Type and size are asked of the open descriptor, not of the path, so they belong to the very
    // file that is read even if the name is given to another one meanwhile.
    if (::fstat(fd, &info) != 0)
        reason = "cannot read " + name + ": " + std::strerror(errno);
    else if (!S_ISREG(info.st_mode))
        reason = name + " is not a regular file";
    else if (static_cast<uint64_t>(info.st_size) > kMaxRecordBytes)
        reason = name + " is larger than a record can be";
    else {
        bytes.resize(static_cast<size_t>(info.st_size));
        // An errno of 0 is worded as a file that ended early, as when it shrank after its size was
        // taken.
        if (!ReadAllAt(fd, 0, bytes.data(), bytes.size()))
            reason = "cannot read " + name + ": " + (errno ? std::strerror(errno) : "it ended early");
    }
    ::close(fd);
    return reason;
}

// Adds the bytes to the end of a regular file and brings them to the disk.
int appendSynced(int fd, const std::string& bytes)
{
    // Gives 0 or an error number. Success is reported only after fsync, so a caller that sees 0
    // can count on the lines having been handed to the disk. A write that stops within a line
    // leaves a cut end, which the parser refuses.
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return errno;
    if (!S_ISREG(info.st_mode))
        return EINVAL;
    if (const int e = WriteAll(fd, bytes.data(), bytes.size()))
        return e;
    return ::fsync(fd) == 0 ? 0 : errno;
}

} // namespace

fs::path ReleaseRecordPath(const fs::path& workFolder)
{
    return workFolder / kReleaseRecordName;
}

bool HoldsReleaseRecord(const fs::path& workFolder)
{
    // Looks at the name itself, so a link there does not count. The content is not read: a regular
    // file that is no record also gives true, and only ReadReleaseRecord tells the difference.
    struct stat info {};
    return ::lstat(ReleaseRecordPath(workFolder).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Each key and its place here has its counterpart in fields(). Texts go through escaped(), so no
// value can add a line of its own, and each count stands before the lines it counts.
std::string ReleaseRecordText(const ReleaseRecord& r)
{
    std::string out = std::string(kHeader) + std::to_string(r.format) + "\n";
    out += line("program", escaped(r.programVersion));
    out += line("script-lines", std::to_string(r.scriptLines.size()));
    for (const std::string& scriptLine : r.scriptLines)
        out += line("script", escaped(scriptLine));
    out += line("resolve-from", escaped(r.resolveFrom));
    out += line("archiver", r.archiver == Archiver::Ace ? "ace" : "rar");
    out += line("date", dateText(r));
    out += line("date-stamp", escaped(r.dateStamp));
    out += line("zip-folder", escaped(r.zipFolder));
    out += line("level", std::to_string(r.compressionLevel));
    out += line("zip-comment", onOff(r.zipCommentOn));
    out += line("zip-comment-file", escaped(r.zipCommentPath));
    out += line("checksum-file", onOff(r.checksumFileOn));
    out += line("three-digit-numbers", onOff(r.threeDigitNumbers));
    out += line("zip-count", std::to_string(r.zipCount));
    out += line("nfo-name", escaped(r.nfoFileName));
    out += line("volumes", std::to_string(r.volumes.size()));
    for (const RecordedVolume& v : r.volumes)
        out += line("volume", std::to_string(v.size) + " " + std::to_string(v.modifiedNs) + " " +
                                  std::to_string(v.inode) + " " + escaped(v.name));
    out += line("files", std::to_string(r.releaseFiles.size()));
    for (const RecordedFile& f : r.releaseFiles)
        out += line("file", f.kind + " " + std::to_string(f.size) + " " + std::to_string(f.modifiedNs) + " " +
                                hex8(f.crc) + " " + escaped(f.path));
    // Last in the text, so that lines appended later continue this same part.
    for (const RecordedZip& zip : r.named)
        out += NamedZipLine(zip);
    return out;
}

// Used for the full text and for appended lines alike, so both read the same. Zip 7 gives, for
// example, "zip 7 1440526 42 0000001F 0 0 /zips/demo07.zip": index, size, inode, volume crc, the
// diz and nfo times, path.
std::string NamedZipLine(const RecordedZip& z)
{
    return line("zip", std::to_string(z.index) + " " + std::to_string(z.size) + " " + std::to_string(z.inode) + " " +
                           hex8(z.volumeCrc) + " " + std::to_string(z.dizTimeNs) + " " + std::to_string(z.nfoTimeNs) +
                           " " + escaped(z.path));
}

// The path is used for the wording of a refusal only; no file is opened here.
ReleaseRecordRead ParseReleaseRecord(const std::string& text, const fs::path& shownAs)
{
    return Parser(text, shownAs).parse();
}

// Replaces the record as a whole: zip lines appended earlier remain only if record.named holds
// them too.
int WriteReleaseRecord(const fs::path& workFolder, const ReleaseRecord& record)
{
    return ReplacePrivateFileSafely(ReleaseRecordPath(workFolder), ReleaseRecordText(record));
}

int AppendNamedZips(const fs::path& workFolder, const std::vector<RecordedZip>& zips)
{
    // All lines are joined first, so several zips cost one sync. The record must exist already:
    // without O_CREAT the open fails and its error number is returned.
    std::string lines;
    for (const RecordedZip& zip : zips)
        lines += NamedZipLine(zip);
    // Only the record the stage wrote is added to: no new file, no link.
    const int fd = ::open(ReleaseRecordPath(workFolder).c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = appendSynced(fd, lines);
    ::close(fd);
    return error;
}

ReleaseRecordRead ReadReleaseRecord(const fs::path& workFolder)
{
    const fs::path path = ReleaseRecordPath(workFolder);
    std::string bytes;
    // An empty reason means the bytes are complete; otherwise they may be partly filled and are
    // not parsed.
    if (std::string reason = readBounded(path, bytes); !reason.empty())
        return {std::nullopt, std::move(reason)};
    return ParseReleaseRecord(bytes, path);
}

bool RemoveReleaseRecord(const fs::path& workFolder)
{
    const fs::path path = ReleaseRecordPath(workFolder);
    struct stat info {};
    // A record that is not there counts as removed, so a second call succeeds as well.
    if (::lstat(path.c_str(), &info) != 0)
        return errno == ENOENT;
    if (S_ISDIR(info.st_mode))
        return false;
    // A link is removed itself, not its target. The name may vanish between the look and the
    // unlink, and that too counts as removed.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

} // namespace zarvo
