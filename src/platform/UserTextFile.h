#pragma once
// The user's own text files (diz, nfo) come from any editor: LF, CR LF and
// CR each end a line. Each line is read with its own end, so that a copy
// keeps every byte the program does not change on purpose.

#include <cstdio>
#include <filesystem>
#include <string>

namespace zarvo {

struct TextLine {
    std::string text;
    std::string end; // "\r\n", "\n", "\r", or "" for a last line without one
};

class UserTextReader {
public:
    explicit UserTextReader(const std::filesystem::path& path);
    ~UserTextReader();
    UserTextReader(const UserTextReader&) = delete;
    UserTextReader& operator=(const UserTextReader&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    // Reads the next line; false at the end of the file.
    bool next(TextLine& line);
    void close();

    // The end for lines the program adds: that of the first line read
    // that had one, CR LF while there was none.
    std::string ownLineEnd() const;

private:
    std::FILE* file_ = nullptr;
    std::string firstEnd_;
};

} // namespace zarvo
