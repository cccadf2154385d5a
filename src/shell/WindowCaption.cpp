#include "shell/WindowCaption.h"

namespace zarvo {

QString WindowCaption(const std::optional<std::string>& scriptName, const std::string& count)
{
    QString caption = QStringLiteral("Zarvo32");
    if (scriptName)
        caption += " - " + QString::fromStdString(*scriptName);
    caption += QStringLiteral("[*]");
    if (!count.empty())
        caption += " - " + QString::fromStdString(count);
    return caption;
}

} // namespace zarvo
