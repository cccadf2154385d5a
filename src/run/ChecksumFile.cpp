#include "run/ChecksumFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <system_error>

#include "job/Notation.h"
#include "job/ProgramVersion.h"
#include "platform/DurableFile.h"
#include "run/ZipNames.h"

namespace zarvo {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCrLf = "\r\n";

std::string isoDate(const std::tm& today)
{
    return std::to_string(today.tm_year + 1900) + "-" + zeroPadded(today.tm_mon + 1, 2) + "-" +
           zeroPadded(today.tm_mday, 2);
}

std::string upperHex(uint32_t crc)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08X", crc);
    return text;
}

std::string systemText(int error)
{
    return std::generic_category().message(error);
}

} // namespace

std::string ChecksumFilePath(const std::string& zipFolder, const std::string& setName)
{
    return ZipBasePath(zipFolder, setName) + ".sfv";
}

std::string ChecksumFileText(const std::tm& today, const std::vector<ZipChecksum>& zips)
{
    std::string text = std::string("; Zarvo32 ") + kProgramVersion + " " + isoDate(today) + kCrLf;
    for (const auto& zip : zips)
        text += zip.zipName + " " + upperHex(zip.crc) + kCrLf;
    return text;
}

ZipChecksums::~ZipChecksums()
{
    // A run that stopped early waits for the zips still being read.
    for (auto& [path, crc] : pending_)
        if (crc.valid() && crc.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
            crc.wait();
}

void ZipChecksums::add(const std::string& zipPath)
{
    const auto read = [zipPath] { return Crc32OfFile(zipPath); };
    std::future<FileCrc> crc;
    // With no thread to be had, the zip is read when the lines are collected.
    try {
        crc = std::async(std::launch::async, read);
    } catch (const std::system_error&) {
        crc = std::async(std::launch::deferred, read);
    }
    pending_.emplace_back(zipPath, std::move(crc));
}

std::optional<std::string> ZipChecksums::collect(std::vector<ZipChecksum>& zips)
{
    for (auto& [path, crc] : pending_) {
        const FileCrc read = crc.get();
        if (read.error != 0)
            return "cannot read back the zip " + path + " for its checksum: " + systemText(read.error);
        zips.push_back({fs::path(path).filename().string(), read.crc});
    }
    return std::nullopt;
}

std::optional<std::string> ChecksumFileOfAnotherUser(const fs::path& sfvPath)
{
    struct stat info {};
    if (::lstat(sfvPath.c_str(), &info) != 0 || info.st_uid == ::geteuid())
        return std::nullopt;
    return "the zip folder holds " + sfvPath.filename().string() + " of another user: " + sfvPath.string();
}

std::optional<std::string> WriteChecksumFile(const fs::path& sfvPath, const std::tm& today,
                                             const std::vector<ZipChecksum>& zips)
{
    if (const int e = ReplaceFolderEntrySafely(sfvPath, ChecksumFileText(today, zips)))
        return "cannot write the checksum file " + sfvPath.string() + ": " + systemText(e);
    return std::nullopt;
}

void RemoveOlderChecksumFile(const fs::path& sfvPath)
{
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(sfvPath, ec);
    if (!ec && (fs::is_regular_file(status) || fs::is_symlink(status)))
        fs::remove(sfvPath, ec);
}

} // namespace zarvo
