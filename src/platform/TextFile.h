#pragma once
// Text files as the program knows them: 8-bit bytes, every line written
// ends with CR LF, a line read ends at LF, CR LF or CR (LineEnds.h).
// Scripts, the settings file and the size report use this; the user's diz
// and nfo keep each line's own end (UserTextFile.h).

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/PrivateFiles.h"

namespace zarvo {

inline constexpr const char* kCrLf = "\r\n";

// A reader that takes only what can be read as a file: a regular file of
// at most maxBytes. A device would never end and a pipe would block.
struct RegularFileOnly {
    std::uintmax_t maxBytes;
};

enum class ReadRefusal {
    None,
    CannotOpen,
    NotARegularFile,
    TooLarge,
};

class LineReader {
public:
    explicit LineReader(const std::filesystem::path& path);
    LineReader(const std::filesystem::path& path, RegularFileOnly limit);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    // True when no further line can be read.
    bool atEnd();
    // Reads the next line without its end; false at the end of the file.
    bool next(std::string& line);
    void close();
    // Why the file was not opened, or why reading stopped early.
    ReadRefusal refusal() const { return refusal_; }
    // The system's error number when it could not be opened (CannotOpen).
    int openError() const { return openError_; }

private:
    struct Bytes;
    int nextByte();

    std::FILE* file_ = nullptr;
    ReadRefusal refusal_ = ReadRefusal::None;
    int openError_ = 0;
    std::uintmax_t maxBytes_ = UINTMAX_MAX;
    std::uintmax_t bytesRead_ = 0;
};

class LineWriter {
public:
    // Creates the file, or empties it; a work file is made private.
    explicit LineWriter(const std::filesystem::path& path, FileReaders readers = FileReaders::ByUmask);
    ~LineWriter();
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    // Writes the line followed by CR LF.
    bool writeLine(const std::string& line);
    // Writes the bytes as they are.
    bool write(const std::string& bytes);
    // Flushes and closes; false when anything written was lost.
    bool close();

private:
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

// Every line of the file; nothing when it cannot be opened.
std::optional<std::vector<std::string>> readLines(const std::filesystem::path& path);

// Writes each line with CR LF; false on any failure.
bool writeLines(const std::filesystem::path& path, const std::vector<std::string>& lines,
                FileReaders readers = FileReaders::ByUmask);

// The same lines replacing the file safely (ReplaceFileSafely): on a
// failure the old file is left whole. A work file is replaced as
// ReplacePrivateFileSafely does: a link at its name is not followed.
bool replaceLines(const std::filesystem::path& path, const std::vector<std::string>& lines,
                  FileReaders readers = FileReaders::ByUmask);

// The whole file as bytes; nothing when it cannot be read.
std::optional<std::string> readBytes(const std::filesystem::path& path);
bool writeBytes(const std::filesystem::path& path, const std::string& bytes,
                FileReaders readers = FileReaders::ByUmask);

} // namespace zarvo
