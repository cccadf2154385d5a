/*
 * Puts zip names together from archive name, date and number, and takes them apart again to
 * recognise zips already made. Everything works on text; no folder is read.
 */
#include "run/ZipNames.h"

#include "job/Notation.h"

namespace zarvo {

std::string ZipFolderBase(const std::string& zipFolder)
{
    std::string base = zipFolder;
    // Repeated slashes go too: "/data//" gives "/data".
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base;
}

std::string ZipNumberText(int zipIndex, int zipCount, int volumeSize, bool threeDigitNumbers)
{
    if (volumeSize == 0 || zipCount == 1)
        return {};
    return zeroPadded(zipIndex, threeDigitNumbers ? 3 : 2);
}

std::string DateStamp(LaunchMode mode, const std::tm& today)
{
    if (mode != LaunchMode::UnattendedDated)
        return {};
    // tm_mon counts from 0 and tm_year from 1900. The day is not padded, so the stamp has five or
    // six digits: 12 November 1998 gives "111298".
    return zeroPadded(today.tm_mon + 1, 2) + std::to_string(today.tm_mday) +
           zeroPadded((today.tm_year + 1900) % 100, 2);
}

std::string ZipBaseName(const std::string& archiveName, const std::string& dateStamp, const std::string& zipNumberText)
{
    return archiveName + dateStamp + zipNumberText;
}

std::string ZipBasePath(const std::string& zipFolder, const std::string& zipBaseName)
{
    return ZipFolderBase(zipFolder) + "/" + zipBaseName;
}

std::string ZipNameLabel(const std::string& zipBaseName)
{
    return zipBaseName + ".zip";
}

std::string ZipCountLabel(int zipIndex, int zipCount)
{
    return " " + std::to_string(zipIndex) + " of " + std::to_string(zipCount);
}

std::optional<std::string> ZipNumberOf(const std::string& zipFileName, const std::string& baseName)
{
    const std::string extension = ".zip";
    // The length test keeps name and extension from overlapping: "demo.zip" with the base
    // "demo.zip" would pass both other tests, and the length below would wrap.
    if (zipFileName.size() < baseName.size() + extension.size() || !zipFileName.starts_with(baseName) ||
        !zipFileName.ends_with(extension))
        return std::nullopt;
    std::string digits = zipFileName.substr(baseName.size(), zipFileName.size() - baseName.size() - extension.size());
    for (const char c : digits)
        if (c < '0' || c > '9')
            return std::nullopt;
    return digits;
}

bool IsZipOfArchive(const std::string& zipFileName, const std::string& archiveName)
{
    // Date and number are not told apart: "demo0959801.zip" matches through the digits "0959801".
    return ZipNumberOf(zipFileName, archiveName).has_value();
}

} // namespace zarvo
