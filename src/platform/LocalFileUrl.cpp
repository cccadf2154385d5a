#include "platform/LocalFileUrl.h"

#include <QByteArray>
#include <system_error>

namespace zarvo {

QUrl LocalFileUrl(const std::filesystem::path& path)
{
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(path, ec);
    const QByteArray bytes = QByteArray::fromStdString((ec ? path : absolute).string());
    return QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"), QUrl::StrictMode);
}

} // namespace zarvo
