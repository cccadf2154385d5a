#include "platform/FileCrc.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/ReadOnlyFile.h"

namespace zarvo {

namespace {

constexpr uint64_t kChunkBytes = uint64_t{1} << 20;
// Below this a piece is not worth a thread of its own.
constexpr uint64_t kPieceBytes = uint64_t{8} << 20;

struct Piece {
    uint64_t offset = 0;
    uint64_t size = 0;
    uLong crc = 0;
    int error = 0;
};

void crcOfPiece(const ReadOnlyFile& file, Piece& piece)
{
    std::vector<unsigned char> chunk(static_cast<size_t>(std::min(kChunkBytes, piece.size)));
    piece.crc = crc32(0L, Z_NULL, 0);
    for (uint64_t done = 0; done < piece.size;) {
        const size_t len = static_cast<size_t>(std::min(kChunkBytes, piece.size - done));
        if (const int e = file.readAt(piece.offset + done, chunk.data(), len)) {
            piece.error = e == ReadOnlyFile::kEndedEarly ? EIO : e;
            return;
        }
        piece.crc = crc32(piece.crc, chunk.data(), static_cast<uInt>(len));
        done += len;
    }
}

} // namespace

// A zip read back from the page cache is read in pieces side by side and
// their CRCs combined: one thread alone would hold the run up measurably
// for large zips.
FileCrc Crc32OfFile(const std::filesystem::path& path)
{
    const ReadOnlyFile file(path);
    if (!file.isOpen())
        return {0, file.error()};
    const uint64_t processors = std::max(1u, std::thread::hardware_concurrency());
    const uint64_t count = std::clamp<uint64_t>(file.size() / kPieceBytes, 1, processors);
    std::vector<Piece> pieces(static_cast<size_t>(count));
    const uint64_t each = file.size() / count;
    for (uint64_t i = 0; i < count; ++i) {
        pieces[i].offset = i * each;
        pieces[i].size = i + 1 == count ? file.size() - pieces[i].offset : each;
    }
    {
        std::vector<std::jthread> threads;
        size_t started = 1;
        // Pieces no thread can be had for are read here.
        try {
            for (; started < pieces.size(); ++started)
                threads.emplace_back([&file, &piece = pieces[started]] { crcOfPiece(file, piece); });
        } catch (const std::system_error&) {
        }
        crcOfPiece(file, pieces[0]);
        for (size_t i = started; i < pieces.size(); ++i)
            crcOfPiece(file, pieces[i]);
    }
    uLong crc = crc32(0L, Z_NULL, 0);
    for (const auto& piece : pieces) {
        if (piece.error != 0)
            return {0, piece.error};
        crc = crc32_combine(crc, piece.crc, static_cast<z_off_t>(piece.size));
    }
    return {static_cast<uint32_t>(crc), 0};
}

} // namespace zarvo
