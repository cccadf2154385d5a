#include "job/ScriptLineTable.h"

#include <cmath>
#include <optional>

#include "job/Notation.h"

namespace zarvo {

namespace {

// While the name is read, the box takes 20 characters; the size read next
// sets the limit that stays.
constexpr int kNameLimitWhileLoading = 20;

// The leading number as a whole number; nothing when it does not fit one
// (too large, or not finite), which the controls cannot take either.
std::optional<long long> wholeNumber(const std::string& text)
{
    const double v = leadingNumber(text);
    if (!std::isfinite(v) || std::fabs(v) > 2147483647.0)
        return std::nullopt;
    return roundHalfEven(v);
}

const char* readAutoNumber(PackagingJob& job, const std::string& value)
{
    const auto autoNumber = textToBool(value);
    if (!autoNumber)
        return "the numbering value is neither True, False nor a whole number";
    job.setDizAutoNumber(*autoNumber);
    return nullptr;
}

const char* readFirstZipOnly(PackagingJob& job, const std::string& value)
{
    const auto firstOnly = wholeNumber(value);
    if (!firstOnly || !job.setExtraFirstZipOnly(static_cast<int>(*firstOnly)))
        return "the first-zip-only value is not a check-box value";
    return nullptr;
}

// Exactly "False" selects the Directory option; any other text is
// converted and given to the File option, where false only clears it.
const char* readExtraKind(PackagingJob& job, const std::string& value)
{
    if (value == "False") {
        job.setExtraKind(ExtraKind::Directory);
        return nullptr;
    }
    const auto isFile = textToBool(value);
    if (!isFile)
        return "the extra's kind is neither True, False nor a whole number";
    if (*isFile)
        job.setExtraKind(ExtraKind::File);
    else if (job.extraKind() == ExtraKind::File)
        job.setExtraKind(ExtraKind::Unset);
    return nullptr;
}

const char* readVolumeSize(PackagingJob& job, const std::string& value)
{
    const auto size = wholeNumber(value);
    if (!size || *size < 0 || *size > PackagingJob::kMaxVolumeSize || !job.setVolumeSize(static_cast<int>(*size)))
        return "the volume size is outside 0 to 199";
    if (job.volumeSize() != 0)
        job.setArchiveNameLimit(PackagingJob::kDefaultNameLimit);
    return nullptr;
}

const char* readCompression(PackagingJob& job, const std::string& value)
{
    const auto compression = wholeNumber(value);
    if (!compression || *compression < 0 || *compression > PackagingJob::kMaxCompression ||
        !job.setCompression(static_cast<int>(*compression)))
        return "the compression is outside 0 to 5";
    return nullptr;
}

const char* readZipExtra(PackagingJob& job, const std::string& value)
{
    const auto zipExtra = wholeNumber(value);
    if (!zipExtra)
        return "the zip extra value is not a number";
    job.setZipExtra(*zipExtra != 0);
    return nullptr;
}

// A path (or a box's text) is taken as it stands.
template <void (PackagingJob::*set)(const std::string&)>
const char* readText(PackagingJob& job, const std::string& value)
{
    (job.*set)(value);
    return nullptr;
}

const ScriptLine kLines[] = {
    {"Source: ", 9, [](const PackagingJob& j) { return j.sourcePath(); }, readText<&PackagingJob::setSourcePath>},
    {"Skip: ", 0, nullptr, nullptr, nullptr, true},
    {"Diz: ", 6, [](const PackagingJob& j) { return j.dizPath(); }, readText<&PackagingJob::setDizPath>},
    {"AutoN: ", 8, [](const PackagingJob& j) { return boolText(j.dizAutoNumber()); }, readAutoNumber},
    {"Col: ", 6, [](const PackagingJob& j) { return j.dizColumn(); }, readText<&PackagingJob::setDizColumn>},
    {"Lin: ", 6, [](const PackagingJob& j) { return j.dizLine(); }, readText<&PackagingJob::setDizLine>},
    {"Nfo: ", 6, [](const PackagingJob& j) { return j.nfoPath(); }, readText<&PackagingJob::setNfoPath>},
    {" 1st:", 6, [](const PackagingJob& j) { return numberText(j.extraFirstZipOnly()); }, readFirstZipOnly},
    {" File:", 7, [](const PackagingJob& j) { return boolText(j.extraIsFile()); }, readExtraKind},
    {" Extra:", 8, [](const PackagingJob& j) { return j.extraPath(); }, readText<&PackagingJob::setExtraPath>},
    {"Zip: ", 6, [](const PackagingJob& j) { return j.zipFolder(); }, readText<&PackagingJob::setZipFolder>},
    {" name:", 7, [](const PackagingJob& j) { return j.archiveName(); }, readText<&PackagingJob::setArchiveName>,
     [](PackagingJob& j) { j.setArchiveNameLimit(kNameLimitWhileLoading); }},
    {" Size:", 8, [](const PackagingJob& j) { return numberText(j.volumeSize()); }, readVolumeSize},
    {" Solid:", 8, [](const PackagingJob& j) { return numberText(j.compression()); }, readCompression},
    {" Extra:", 8, [](const PackagingJob& j) { return numberText(j.zipExtra() ? -1 : 0); }, readZipExtra},
};

} // namespace

std::span<const ScriptLine> ScriptLineTable()
{
    return kLines;
}

} // namespace zarvo
