#pragma once
// The lines of a script after its header, in their order: each line is
// described once here, for the writer and the reader alike.

#include <cstddef>
#include <span>
#include <string>

#include "job/PackagingJob.h"

namespace zarvo {

struct ScriptLine {
    // Written before the value. The reader never compares it.
    const char* key;
    // The 1-based character position the reader takes the value from; not
    // always just after the key, as a number is written with its sign's
    // place (" Size: 3" is read from the "3").
    size_t valueAt;
    // The value as written; nullptr for a line that is its key alone.
    std::string (*write)(const PackagingJob& job);
    // Sets the field from the value; the reason when the value is refused,
    // nullptr when it was taken. nullptr for a line that is not read.
    const char* (*read)(PackagingJob& job, const std::string& value);
    // Done before the line is taken, whether or not the script holds it.
    void (*beforeReading)(PackagingJob& job) = nullptr;
    // The skip block follows the line: the skip list's entries up to an
    // empty line.
    bool skipBlockFollows = false;
};

std::span<const ScriptLine> ScriptLineTable();

} // namespace zarvo
