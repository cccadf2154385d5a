#include "platform/TextFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/DurableFile.h"
#include "platform/LineEnds.h"

namespace zarvo {

namespace {

// Opened without blocking, so that a pipe swapped in after the first look
// cannot hold the program; the open file is looked at again.
std::FILE* openRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes, ReadRefusal& refusal)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        refusal = ReadRefusal::CannotOpen;
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        refusal = ReadRefusal::NotARegularFile;
        return nullptr;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        refusal = ReadRefusal::CannotOpen;
        return nullptr;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        refusal = ReadRefusal::NotARegularFile;
        return nullptr;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        refusal = ReadRefusal::TooLarge;
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        refusal = ReadRefusal::CannotOpen;
    }
    return file;
}

} // namespace

LineReader::LineReader(const std::filesystem::path& path)
    : file_(std::fopen(path.c_str(), "rb"))
{
    if (!file_) {
        refusal_ = ReadRefusal::CannotOpen;
        openError_ = errno;
    }
}

LineReader::LineReader(const std::filesystem::path& path, RegularFileOnly limit)
    : maxBytes_(limit.maxBytes)
{
    file_ = openRegularFile(path, limit.maxBytes, refusal_);
    if (refusal_ == ReadRefusal::CannotOpen)
        openError_ = errno;
}

// A file that grows while it is read stops at the limit too.
int LineReader::nextByte()
{
    if (bytesRead_ >= maxBytes_) {
        const int c = std::fgetc(file_);
        if (c != EOF)
            refusal_ = ReadRefusal::TooLarge;
        return EOF;
    }
    const int c = std::fgetc(file_);
    if (c != EOF)
        ++bytesRead_;
    return c;
}

LineReader::~LineReader()
{
    close();
}

bool LineReader::atEnd()
{
    if (!file_ || refusal_ != ReadRefusal::None)
        return true;
    const int c = nextByte();
    if (c == EOF)
        return true;
    std::ungetc(c, file_);
    --bytesRead_;
    return false;
}

// The reader's own bytes, counted against its limit.
struct LineReader::Bytes {
    LineReader& reader;
    int get() { return reader.nextByte(); }
    void unget(int c)
    {
        std::ungetc(c, reader.file_);
        --reader.bytesRead_;
    }
};

bool LineReader::next(std::string& line)
{
    line.clear();
    if (!file_ || refusal_ != ReadRefusal::None)
        return false;
    Bytes bytes{*this};
    std::string end;
    if (!ReadTextLine(bytes, line, end))
        return false;
    return refusal_ == ReadRefusal::None;
}

void LineReader::close()
{
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

LineWriter::LineWriter(const std::filesystem::path& path, FileReaders readers)
    : file_(readers == FileReaders::OwnerOnly ? openPrivateStream(path, false) : std::fopen(path.c_str(), "wb"))
{
}

LineWriter::~LineWriter()
{
    close();
}

bool LineWriter::writeLine(const std::string& line)
{
    return write(line) && write(kCrLf);
}

bool LineWriter::write(const std::string& bytes)
{
    if (!file_)
        return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        failed_ = true;
    return !failed_;
}

bool LineWriter::close()
{
    if (!file_)
        return false;
    const bool ok = std::fclose(file_) == 0 && !failed_;
    file_ = nullptr;
    return ok;
}

std::optional<std::vector<std::string>> readLines(const std::filesystem::path& path)
{
    LineReader reader(path);
    if (!reader.isOpen())
        return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    while (reader.next(line))
        lines.push_back(line);
    return lines;
}

bool writeLines(const std::filesystem::path& path, const std::vector<std::string>& lines, FileReaders readers)
{
    LineWriter writer(path, readers);
    if (!writer.isOpen())
        return false;
    for (const auto& l : lines)
        if (!writer.writeLine(l))
            return false;
    return writer.close();
}

bool replaceLines(const std::filesystem::path& path, const std::vector<std::string>& lines, FileReaders readers)
{
    std::string bytes;
    for (const auto& l : lines)
        bytes += l + kCrLf;
    const int error =
        readers == FileReaders::OwnerOnly ? ReplacePrivateFileSafely(path, bytes) : ReplaceFileSafely(path, bytes);
    return error == 0;
}

std::optional<std::string> readBytes(const std::filesystem::path& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return std::nullopt;
    std::string out;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok)
        return std::nullopt;
    return out;
}

bool writeBytes(const std::filesystem::path& path, const std::string& bytes, FileReaders readers)
{
    LineWriter w(path, readers);
    return w.isOpen() && w.write(bytes) && w.close();
}

} // namespace zarvo
