/*
 * Lists the files of a work folder in volume order and adds up their sizes. ListVolumes collects
 * the names and hands them to SortVolumes, which puts the archive file first and compares the
 * others by a key in which digit runs count as numbers. No name is checked against the archiver's
 * naming here, so a stray file in the folder is listed too.
 */
#include "run/VolumeOrder.h"

#include "run/ReleaseRecord.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace zarvo {

namespace {

bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// <0, 0, >0 as the digit run a[i..) compares with b[j..); moves both past
// their runs.
int compareDigitRuns(const std::string& a, size_t& i, const std::string& b, size_t& j)
{
    // Leading zeros are skipped, but the last digit stays, so "000" still compares as "0".
    while (i < a.size() && a[i] == '0' && i + 1 < a.size() && isDigit(a[i + 1]))
        ++i;
    while (j < b.size() && b[j] == '0' && j + 1 < b.size() && isDigit(b[j + 1]))
        ++j;
    size_t ei = i, ej = j;
    while (ei < a.size() && isDigit(a[ei]))
        ++ei;
    while (ej < b.size() && isDigit(b[ej]))
        ++ej;
    int result = 0;
    // Without leading zeros the longer run is the larger number, and runs of equal length compare
    // as text. Nothing is converted, so a run of any length cannot overflow.
    if (ei - i != ej - j)
        result = ei - i < ej - j ? -1 : 1;
    else
        result = a.compare(i, ei - i, b, j, ej - j);
    i = ei;
    j = ej;
    return result;
}

// What a name is sorted by. In an ace set demo.100 is the volume after
// demo.c99, so it sorts as demo.c100; every other name as itself.
std::string orderKey(const std::string& name, const std::string& archiveFileName)
{
    if (!archiveFileName.ends_with(".ace"))
        return name;
    const std::string stem = archiveFileName.substr(0, archiveFileName.size() - 3); // "demo."
    if (name.size() != stem.size() + 3 || name.compare(0, stem.size(), stem) != 0)
        return name;
    const std::string digits = name.substr(stem.size());
    if (!isDigit(digits[0]) || !isDigit(digits[1]) || !isDigit(digits[2]) || digits[0] == '0')
        return name;
    // The added "c" makes both names differ only in their digit run: 99 against 100, where the
    // shorter run sorts first.
    return stem + "c" + digits;
}

} // namespace

bool NaturalLess(const std::string& a, const std::string& b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const int c = compareDigitRuns(a, i, b, j);
            if (c != 0)
                return c < 0;
            // Both indexes already stand past their runs, so the single-character step below must
            // not run.
            continue;
        }
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    // One name is the start of the other as far as compared; the shorter one sorts first.
    if (i < a.size() || j < b.size())
        return j < b.size();
    // Equal as numbers ("r01" and "r1"): the plain text decides.
    return a < b;
}

std::vector<std::string> SortVolumes(std::vector<std::string> names, const std::string& archiveFileName)
{
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        // The archive file needs its own rule: by text "demo.r00" would come before "demo.rar",
        // since '0' sorts below 'a'.
        const bool aFirst = a == archiveFileName, bFirst = b == archiveFileName;
        if (aFirst != bFirst)
            return aFirst;
        const std::string keyA = orderKey(a, archiveFileName), keyB = orderKey(b, archiveFileName);
        if (keyA != keyB)
            return NaturalLess(keyA, keyB);
        // Different names can share a key, as "demo.100" and "demo.c100" do; the names themselves
        // then settle the order.
        return a < b;
    });
    return names;
}

std::optional<std::vector<std::string>> ListVolumes(const std::filesystem::path& workFolder,
                                                    const std::string& archiveFileName)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> names;
    for (fs::directory_iterator it(workFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        std::string name = it->path().filename().string();
        // The record of the set is the run's, not a volume.
        if (!it->is_directory(typeEc) && name != kReleaseRecordName)
            names.push_back(std::move(name));
    }
    // A folder that cannot be opened or read to its end gives nothing rather than a partial list;
    // an empty folder gives an empty list.
    if (ec)
        return std::nullopt;
    return SortVolumes(std::move(names), archiveFileName);
}

uint64_t VolumeBytes(const std::filesystem::path& workFolder, const std::vector<std::string>& volumes)
{
    uint64_t bytes = 0;
    for (const std::string& name : volumes) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(workFolder / name, ec);
        // A volume whose size cannot be read adds nothing, so the sum may be lower than the real
        // total.
        if (!ec)
            bytes += size;
    }
    return bytes;
}

} // namespace zarvo
