#pragma once
// The real zip writer with a test's hooks around each batch's naming (run
// on the thread that names it) and after each zip's write, so that a test
// can change a file between a zip's check and its name, or between its
// name and its volume's delete, or hold the naming up.

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "ForwardingZipWriter.h"

namespace zarvo {

class NamingHookWriter : public ForwardingZipWriter {
public:
    using ForwardingZipWriter::ForwardingZipWriter;

    ZipWriteResult write(const ZipRequest& request, const ZipEvents& events) override;
    ZipBeginResult begin(const ZipRequest& request, const ZipEvents& events) override;
    ZipWriteResult finish(BegunZip zip, const ZipRequest& rest, const ZipEvents& events) override;
    std::unique_ptr<WaitingZipBatch> takeWaiting() override;

    std::function<void()> beforeNaming; // on the naming thread
    std::function<void()> afterNaming;  // the same, before any volume goes
    std::function<void()> afterWrite;   // after each write or finish
    // Whether a write, begin or finish is under way.
    std::atomic<bool> writing{false};

private:
    ZipWriteResult inWrite(const std::function<ZipWriteResult()>& step);
};

} // namespace zarvo
