#include "job/CommandLine.h"

#include <algorithm>

namespace zarvo {

CommandLine ParseCommandLine(const std::string& line)
{
    CommandLine result;
    result.scriptPath = line;
    if (line.empty())
        return result;
    if (line[0] == '$')
        result.mode = LaunchMode::UnattendedDated;
    else if (line[0] == '!')
        result.mode = LaunchMode::Unattended;
    if (isUnattended(result.mode))
        result.scriptPath = line.substr(1);
    return result;
}

ArchiverChoice TakeArchiverOption(const std::vector<std::string>& arguments)
{
    ArchiverChoice choice;
    const std::string option = kArchiverOption;
    const bool given = !arguments.empty() && (arguments[0] == option || arguments[0].rfind(option + "=", 0) == 0);
    if (!given) {
        choice.rest = arguments;
        return choice;
    }
    choice.rest.assign(arguments.begin() + 1, arguments.end());
    const std::string value = arguments[0].substr(std::min(arguments[0].size(), option.size() + 1));
    if (value == "rar")
        choice.archiver = Archiver::Rar;
    else if (value == "ace")
        choice.archiver = Archiver::Ace;
    else
        choice.error =
            "unknown archiver \"" + value + "\" in " + arguments[0] + ": use " + option + "=rar or " + option + "=ace";
    return choice;
}

std::string CommandLineText(const std::vector<std::string>& arguments)
{
    std::string line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0)
            line += ' ';
        line += arguments[i];
    }
    return line;
}

} // namespace zarvo
