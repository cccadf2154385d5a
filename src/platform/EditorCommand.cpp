#include "platform/EditorCommand.h"

namespace zarvo {

namespace {

// A desktop entry's string value: \s, \n, \t, \r and \\ stand for their
// characters.
std::string unescaped(const std::string& value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        switch (next) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            out += next;
        }
    }
    return out;
}

// The value's arguments: split at spaces outside double quotes; inside
// them a backslash keeps the next character. Nothing at an unclosed quote.
std::vector<std::string> splitArguments(const std::string& command, bool& closed)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (quoted) {
            if (c == '"')
                quoted = false;
            else if (c == '\\' && i + 1 < command.size())
                word += command[++i];
            else
                word += c;
        } else if (c == ' ' || c == '\t') {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else if (c == '"') {
            quoted = true;
            inWord = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    closed = !quoted;
    if (inWord)
        words.push_back(word);
    return words;
}

// A word with its field codes filled in; false when it was a code alone
// that stands for nothing here (%i, %c, %k, ...).
bool fillFieldCodes(std::string& word, const std::string& path, const std::string& fileUrl, bool& fileGiven)
{
    std::string out;
    bool onlyDropped = true;
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%' || i + 1 == word.size()) {
            out += word[i];
            onlyDropped = false;
            continue;
        }
        const char code = word[++i];
        if (code == 'f' || code == 'F') {
            out += path;
            fileGiven = true;
        } else if (code == 'u' || code == 'U') {
            out += fileUrl;
            fileGiven = true;
        } else if (code == '%') {
            out += '%';
        } else {
            continue;
        }
        onlyDropped = false;
    }
    word = out;
    return !onlyDropped || !word.empty();
}

// The words of a desktop entry's Exec value with its field codes filled in
// (%f %F with the path, %u %U with the URL; %% is a %; the others stand for
// nothing here); the path is added at the end when no code asks for it.
// Empty when the value holds no command or an unclosed quote.
std::vector<std::string> execWords(const std::string& exec, const std::string& path, const std::string& fileUrl)
{
    bool closed = true;
    std::vector<std::string> words = splitArguments(unescaped(exec), closed);
    // The program itself is never a field code.
    if (!closed || words.empty() || words.front().starts_with('%'))
        return {};
    std::vector<std::string> filled;
    bool fileGiven = false;
    for (std::string& word : words)
        if (fillFieldCodes(word, path, fileUrl, fileGiven))
            filled.push_back(word);
    if (filled.empty())
        return {};
    if (!fileGiven)
        filled.push_back(path);
    return filled;
}

} // namespace

EditorCommand EditorCommandFor(const TextProgram& editor, const std::string& path, const std::string& fileUrl)
{
    EditorCommand command;
    if (!editor.launch.terminal) {
        command.program = "gio";
        command.arguments = {"launch", editor.entryFile.string(), fileUrl};
        command.package = "libglib2.0-bin";
        command.shownAs = "gio launch " + editor.id;
        return command;
    }
    if (!editor.terminalInstalled) {
        command.problem = "the default text editor, " + editor.id + ", needs a terminal, and " + kTerminalProgram +
                          " is not installed: set another with xdg-mime default <app>.desktop text/plain";
        return command;
    }
    std::vector<std::string> words = execWords(editor.launch.exec, path, fileUrl);
    if (words.empty()) {
        command.problem = "the default text editor, " + editor.id + ", names no command to start in its desktop file";
        return command;
    }
    words.insert(words.begin(), "-e");
    command.program = kTerminalProgram;
    command.arguments = words;
    command.package = "a terminal emulator";
    command.shownAs = std::string(kTerminalProgram) + " -e " + words[1];
    return command;
}

} // namespace zarvo
