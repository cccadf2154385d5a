#include "extras/ZipCommentFile.h"

#include <system_error>

#include "extras/SettingsFile.h"
#include "platform/TextFile.h"

namespace zarvo {

namespace fs = std::filesystem;

bool HoldsZipEndSignature(const std::string& bytes)
{
    return bytes.find(kZipEndSignature) != std::string::npos;
}

ZipCommentCheck CheckZipCommentFile(const fs::path& file)
{
    ZipCommentCheck check;
    std::error_code ec;
    if (file.empty() || !fs::is_regular_file(file, ec)) {
        check.fault = ZipCommentFault::Missing;
        return check;
    }
    check.size = fs::file_size(file, ec);
    if (ec) {
        check.fault = ZipCommentFault::Missing;
        return check;
    }
    if (check.size > kMaxZipCommentBytes) {
        check.fault = ZipCommentFault::TooLarge;
        return check;
    }
    auto bytes = readBytes(file);
    if (!bytes)
        check.fault = ZipCommentFault::Missing;
    else if (bytes->size() > kMaxZipCommentBytes)
        check.fault = ZipCommentFault::TooLarge;
    else if (HoldsZipEndSignature(*bytes))
        check.fault = ZipCommentFault::HoldsEndSignature;
    else
        check.bytes = std::move(*bytes);
    return check;
}

std::optional<Message> ZipCommentFaultMessage(ZipCommentFault fault)
{
    switch (fault) {
    case ZipCommentFault::None:
        break;
    case ZipCommentFault::Missing:
        return errorMessage(kZipHeaderMissing, Icon::Exclamation);
    case ZipCommentFault::TooLarge:
        return errorMessage(kZipHeaderTooLarge, Icon::Exclamation);
    case ZipCommentFault::HoldsEndSignature:
        return errorMessage(kZipHeaderHoldsEndSignature, Icon::Exclamation);
    }
    return std::nullopt;
}

} // namespace zarvo
