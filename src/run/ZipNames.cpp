#include "run/ZipNames.h"

#include "job/Notation.h"

namespace zarvo {

std::string ZipFolderBase(const std::string& zipFolder)
{
    std::string base = zipFolder;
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
    return zeroPadded(today.tm_mon + 1, 2) + std::to_string(today.tm_mday) + zeroPadded((today.tm_year + 1900) % 100, 2);
}

std::string ZipBaseName(const std::string& archiveName, const std::string& dateStamp, const std::string& zipNumberText)
{
    return archiveName + dateStamp + zipNumberText;
}

std::string ZipBasePath(const std::string& zipFolder, const std::string& zipBaseName)
{
    return ZipFolderBase(zipFolder) + "/" + zipBaseName;
}

std::string ZipNameLabel(const std::string& zipBaseName) { return zipBaseName + ".zip"; }

std::string ZipCountLabel(int zipIndex, int zipCount)
{
    return " " + std::to_string(zipIndex) + " of " + std::to_string(zipCount);
}

bool IsZipOfArchive(const std::string& zipFileName, const std::string& archiveName)
{
    const std::string extension = ".zip";
    if (zipFileName.size() < archiveName.size() + extension.size() ||
        zipFileName.compare(0, archiveName.size(), archiveName) != 0 ||
        zipFileName.compare(zipFileName.size() - extension.size(), extension.size(), extension) != 0)
        return false;
    for (size_t i = archiveName.size(); i < zipFileName.size() - extension.size(); ++i)
        if (zipFileName[i] < '0' || zipFileName[i] > '9')
            return false;
    return true;
}

} // namespace zarvo
