#include "platform/UserTextFile.h"

#include "platform/LineEnds.h"
#include "platform/TextFile.h"

namespace zarvo {

UserTextReader::UserTextReader(const std::filesystem::path& path)
    : file_(std::fopen(path.c_str(), "rb"))
{
}

UserTextReader::~UserTextReader()
{
    close();
}

namespace {

struct StreamBytes {
    std::FILE* file;
    int get() { return std::fgetc(file); }
    void unget(int c) { std::ungetc(c, file); }
};

} // namespace

bool UserTextReader::next(TextLine& line)
{
    line.text.clear();
    line.end.clear();
    if (!file_)
        return false;
    StreamBytes bytes{file_};
    if (!ReadTextLine(bytes, line.text, line.end))
        return false;
    if (firstEnd_.empty())
        firstEnd_ = line.end;
    return true;
}

void UserTextReader::close()
{
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

std::string UserTextReader::ownLineEnd() const
{
    return firstEnd_.empty() ? std::string(kCrLf) : firstEnd_;
}

} // namespace zarvo
