#include "platform/UserTextFile.h"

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

bool UserTextReader::next(TextLine& line)
{
    line.text.clear();
    line.end.clear();
    if (!file_)
        return false;
    int c = std::fgetc(file_);
    if (c == EOF)
        return false;
    for (; c != EOF; c = std::fgetc(file_)) {
        if (c == '\n') {
            line.end = "\n";
            break;
        }
        if (c == '\r') {
            const int n = std::fgetc(file_);
            if (n == '\n')
                line.end = kCrLf;
            else {
                line.end = "\r";
                if (n != EOF)
                    std::ungetc(n, file_);
            }
            break;
        }
        line.text += static_cast<char>(c);
    }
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
