#pragma once
// A thread's own bytes for the block or piece in hand, kept from one call
// to the next: a thousand floppies' blocks would otherwise each take fresh
// pages from the system and have them cleared.

#include <cstddef>
#include <vector>

namespace zarvo {

class ScratchBytes {
public:
    // At least `size` bytes, their contents undefined.
    unsigned char* take(size_t size)
    {
        if (bytes_.size() < size)
            bytes_.resize(size);
        return bytes_.data();
    }

private:
    std::vector<unsigned char> bytes_;
};

} // namespace zarvo
