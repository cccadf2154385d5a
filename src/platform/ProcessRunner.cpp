#include "platform/ProcessRunner.h"

namespace zarvo {

std::vector<std::string> splitCommandLine(const std::string& cmdline)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false; // a word has begun (a pair of quotes alone makes an empty word)
    bool inQuotes = false;
    for (const char c : cmdline) {
        if (c == '"') {
            inQuotes = !inQuotes;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !inQuotes) {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

std::string GetShortFileName(const std::string& fileName)
{
    if (fileName.empty())
        return {};
    std::error_code ec;
    return std::filesystem::exists(fileName, ec) ? fileName : std::string();
}

} // namespace zarvo
