#pragma once
// Writes the zips: one add operation per item on the same zip, existing
// entries kept, the comment set last.

#include <functional>
#include <string>

namespace zarvo {

struct ZipEvents {
    // The file being added (its path as given).
    std::function<void(const std::string& fileName)> adding;
    // Completion of the current file, 0 to 100.
    std::function<void(int completion)> status;
    // Lets the window handle its events (Abort, Exit) while an add runs.
    std::function<void()> pumpEvents;
};

class ZipWriter {
public:
    virtual ~ZipWriter() = default;
    // 6 normally, 9 with "Zip Extra".
    virtual void setCompressionLevel(int level) = 0;
    // Adds a file, or every file of a folder pattern ("dir/*.*"), to the zip
    // named zipBase + ".zip", creating it when missing. Entry names are the
    // bare file names. 0 on success, non-zero on failure or abort.
    virtual int add(const std::string& zipBase, const std::string& filesToProcess, const ZipEvents& events) = 0;
    // Replaces the zip's comment with the bytes of the file; 0 on success.
    virtual int setComment(const std::string& zipBase, const std::string& commentFile) = 0;
    // Stops the add in progress; forgotten once that add has returned (the
    // run keeps its own request for the steps between adds).
    virtual void requestAbort() = 0;
    // Why the last add or setComment failed, in the system's words
    // ("Write error: No space left on device"); empty after a success.
    virtual std::string failureText() const = 0;
    // True when the zip holds an entry of the file's bare name whose data
    // is exactly the file's (size, CRC and bytes). A volume is only deleted
    // once this holds.
    virtual bool holdsCopyOf(const std::string& zipBase, const std::string& file) = 0;
};

} // namespace zarvo
