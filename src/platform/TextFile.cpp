#include "platform/TextFile.h"

namespace zarvo {

LineReader::LineReader(const std::filesystem::path& path)
    : file_(std::fopen(path.c_str(), "rb"))
{
}

LineReader::~LineReader()
{
    close();
}

bool LineReader::atEnd()
{
    if (!file_)
        return true;
    const int c = std::fgetc(file_);
    if (c == EOF)
        return true;
    std::ungetc(c, file_);
    return false;
}

bool LineReader::next(std::string& line)
{
    line.clear();
    if (!file_)
        return false;
    int c = std::fgetc(file_);
    if (c == EOF)
        return false;
    while (c != EOF) {
        if (c == '\r') {
            const int n = std::fgetc(file_);
            if (n != '\n' && n != EOF)
                std::ungetc(n, file_);
            return true;
        }
        line += static_cast<char>(c);
        c = std::fgetc(file_);
    }
    return true;
}

void LineReader::close()
{
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

LineWriter::LineWriter(const std::filesystem::path& path)
    : file_(std::fopen(path.c_str(), "wb"))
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

bool writeLines(const std::filesystem::path& path, const std::vector<std::string>& lines)
{
    LineWriter writer(path);
    if (!writer.isOpen())
        return false;
    for (const auto& l : lines)
        if (!writer.writeLine(l))
            return false;
    return writer.close();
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

bool writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    LineWriter w(path);
    return w.isOpen() && w.write(bytes) && w.close();
}

} // namespace zarvo
