#pragma once
// One block of a file as a piece of a raw deflate stream that the pieces of
// the following blocks can be appended to: deflated with libdeflate, the
// piece of every block but the file's last has its final bit cleared and
// ends on a byte boundary with an empty stored block. Blocks are deflated
// on their own (no dictionary), so any worker can take any block. A block
// whose samples do not shrink at a quick level is written as stored deflate
// blocks at once, without running the matcher at the zip's level; a block
// no larger than a sample is always deflated at the zip's level.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zarvo {

// False only when deflate failed (no memory for a compressor). With
// sampledToShrink the caller's samples (LooksIncompressible, to decide) have
// said the block shrinks already, and are not taken again.
bool DeflateBlock(const unsigned char* data, size_t size, int level, bool last, std::vector<unsigned char>& out,
                  bool sampledToShrink = false);

// The size of the data written as stored deflate blocks, as DeflateBlock
// writes a block whose samples do not shrink.
size_t StoredBlocksSize(size_t size);

// Whether the samples of the data say deflate will not shrink it: a few
// spread over it to decide (never for data no larger than one sample), or,
// to confirm it for a block after one that did not shrink (the rest of a
// compressed file, as a rule), the one in its middle.
enum class SampleLook { Decide, Confirm };
bool LooksIncompressible(const unsigned char* data, size_t size, SampleLook look = SampleLook::Decide);

// Text as zlib decides it: binary with any byte 0-6, 14-25 or 28-31, else
// text with any tab, line end or byte from 32 up.
bool LooksLikeText(const unsigned char* data, size_t size);

} // namespace zarvo
