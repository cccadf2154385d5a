#include "zip/FirstZipEntry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include "platform/DurableFile.h"

namespace zarvo {

namespace {

constexpr uint32_t kLocalSignature = 0x04034B50;
constexpr uint16_t kDataDescriptorFlag = 0x0008;
constexpr size_t kFlagsAt = 6;
constexpr size_t kCrcAt = 14;
constexpr size_t kHeaderStart = 18; // up to and with the CRC

uint32_t littleEndian(const unsigned char* bytes, size_t count)
{
    uint32_t value = 0;
    for (size_t i = count; i-- > 0;)
        value = (value << 8) | bytes[i];
    return value;
}

} // namespace

std::optional<uint32_t> FirstEntryCrc(const std::filesystem::path& zip)
{
    const int fd = ::open(zip.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::array<unsigned char, kHeaderStart> header{};
    const bool read =
        ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ReadAllAt(fd, 0, header.data(), header.size());
    ::close(fd);
    if (!read || littleEndian(header.data(), 4) != kLocalSignature ||
        (littleEndian(header.data() + kFlagsAt, 2) & kDataDescriptorFlag) != 0)
        return std::nullopt;
    return littleEndian(header.data() + kCrcAt, 4);
}

} // namespace zarvo
