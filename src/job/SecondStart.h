#pragma once
// A start that finds another copy open on the same writable folder: what it
// hands over to that copy and how this start ends.
// What copies share is the folder's work files, so a second copy never runs
// a job of its own there.

#include <filesystem>
#include <string>

#include "job/CommandLine.h"
#include "platform/HandOver.h"

namespace zarvo {

// Unattended: only ask who is there. A script path: hand it over to be
// opened, taken from this start's folder, with that folder. Nothing: bring
// the window up.
HandOver HandOverFor(const CommandLine& commandLine, const std::filesystem::path& startFolder);

struct SecondStartEnd {
    bool handedOver = false; // the open copy did what this start was for
    std::string reason;      // otherwise the one line saying why this start ends
};

// The folder is the writable folder the copies share.
SecondStartEnd EndOfSecondStart(const CommandLine& commandLine, const HandOver& handOver, const OpenCopyAnswer& answer,
                                const std::string& folder);

} // namespace zarvo
