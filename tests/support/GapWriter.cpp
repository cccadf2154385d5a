#include "GapWriter.h"

#include <filesystem>

namespace zarvo {

namespace {

constexpr int kAborted = 2;

std::string bareName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

} // namespace

void GapWriter::gap(const ZipEvents& events)
{
    if (events.pumpEvents)
        events.pumpEvents();
    if (inGap)
        inGap();
}

int GapWriter::add(const std::string& zipBase, const std::string& filesToProcess, const ZipEvents& events)
{
    operations.push_back("add " + bareName(filesToProcess));
    adding_ = true;
    abortedInAdd_ = false;
    gap(events);
    int result = kAborted;
    if (!abortedInAdd_) {
        result = real_.add(zipBase, filesToProcess, ZipEvents{events.adding, events.status, nullptr});
        gap(events);
    }
    adding_ = false;
    return result;
}

int GapWriter::setComment(const std::string& zipBase, const std::string& commentFile)
{
    operations.push_back("comment " + bareName(zipBase));
    return real_.setComment(zipBase, commentFile);
}

void GapWriter::requestAbort()
{
    if (adding_)
        abortedInAdd_ = true;
    real_.requestAbort();
}

bool GapWriter::holdsCopyOf(const std::string& zipBase, const std::string& file)
{
    operations.push_back("check " + bareName(file));
    return real_.holdsCopyOf(zipBase, file);
}

} // namespace zarvo
