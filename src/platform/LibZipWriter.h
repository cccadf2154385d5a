#pragma once
// The zip writer on libzip. Every add is one open / add / close of the zip,
// so each item is on disk before the next one starts; the events are raised
// on the caller's thread while libzip reads the file through a source of our
// own, which streams it (a volume is never held in memory).

#include <string>

#include "platform/ZipWriter.h"

namespace zarvo {

// Results of add() and setComment() besides 0.
inline constexpr int kZipFailed = 1;      // libzip could not write the zip
inline constexpr int kZipAborted = 2;     // requestAbort() stopped it
inline constexpr int kZipNothingToAdd = 3; // no such file, or an empty folder

class LibZipWriter : public ZipWriter {
public:
    void setCompressionLevel(int level) override { level_ = level; }
    int compressionLevel() const { return level_; }

    int add(const std::string& zipBase, const std::string& filesToProcess, const ZipEvents& events) override;
    int setComment(const std::string& zipBase, const std::string& commentFile) override;
    void requestAbort() override;
    std::string failureText() const override { return failure_; }
    bool holdsCopyOf(const std::string& zipBase, const std::string& file) override;

    // Whether an abort was requested for the add in progress (the feed
    // reads it between blocks).
    bool abortRequested() const { return abortRequested_; }

private:
    int level_ = 6;
    bool adding_ = false;
    bool abortRequested_ = false;
    std::string failure_;
};

} // namespace zarvo
