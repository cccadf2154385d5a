#pragma once
// The zip comment file as every zip of a run carries it: a regular file of
// at most 32000 bytes that does not hold the zip end record's signature.
// Old unzip tools find a zip's end by searching backwards for that
// signature; one inside the comment would be taken for the end.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "job/Outcome.h"

namespace zarvo {

inline const char* const kZipHeaderMissing =
    "Zip header file is missing\rTurn the zip comment off, or choose the file again, in the File menu";
inline const char* const kZipHeaderHoldsEndSignature =
    "Zip header file holds the bytes PK 05 06, the signature of a zip's end\r"
    "Old unzip tools would take the comment for the end of the zip";

// "PK" 05 06.
inline const std::string kZipEndSignature("PK\x05\x06", 4);

enum class ZipCommentFault {
    None,
    Missing,  // no regular file there, or it cannot be read
    TooLarge, // more than 32000 bytes
    HoldsEndSignature,
};

struct ZipCommentCheck {
    ZipCommentFault fault = ZipCommentFault::None;
    std::uintmax_t size = 0; // the file's size when it is a regular file
    std::string bytes;       // the comment, when there is no fault
};

bool HoldsZipEndSignature(const std::string& bytes);

// Reads the file (only a regular file, and only when it is within the limit).
// The run's checks and the zip stage both take the comment through it.
ZipCommentCheck CheckZipCommentFile(const std::filesystem::path& file);

// The box that tells the user of a fault; nothing for None.
std::optional<Message> ZipCommentFaultMessage(ZipCommentFault fault);

} // namespace zarvo
