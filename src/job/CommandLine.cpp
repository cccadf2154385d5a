#include "job/CommandLine.h"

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
