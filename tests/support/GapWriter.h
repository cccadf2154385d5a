#pragma once
// The real zip writer with a gap before and after each add: the window's
// events are handled there, as the real writer handles them when it opens a
// file and after its last block, so a test can click at every point between
// two steps of a zip. Records every operation it is asked for.

#include <functional>
#include <string>
#include <vector>

#include "platform/ZipWriter.h"

namespace zarvo {

class GapWriter : public ZipWriter {
public:
    explicit GapWriter(ZipWriter& real) : real_(real) {}

    void setCompressionLevel(int level) override { real_.setCompressionLevel(level); }
    int add(const std::string& zipBase, const std::string& filesToProcess, const ZipEvents& events) override;
    int setComment(const std::string& zipBase, const std::string& commentFile) override;
    void requestAbort() override;
    std::string failureText() const override { return real_.failureText(); }
    bool holdsCopyOf(const std::string& zipBase, const std::string& file) override;

    // Called in every gap, after the window's events.
    std::function<void()> inGap;
    // "add demo.part1.rar", "comment demo01", "check demo.part1.rar".
    std::vector<std::string> operations;

private:
    void gap(const ZipEvents& events);

    ZipWriter& real_;
    bool adding_ = false;
    bool abortedInAdd_ = false;
};

} // namespace zarvo
