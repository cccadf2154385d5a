#include "platform/ReadOnlyFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/TextFile.h"

namespace zarvo {
namespace {

namespace fs = std::filesystem;

size_t openDescriptors()
{
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

std::string readAll(const ReadOnlyFile& f, int& error)
{
    std::string bytes(f.size(), '\0');
    error = f.readAt(0, bytes.data(), bytes.size());
    return bytes;
}

// Files at hand hold no descriptor: only a read opens one, for its length.
TEST(ReadOnlyFile, HoldsNoDescriptorBetweenReads)
{
    TempDir tmp;
    const size_t before = openDescriptors();
    std::vector<std::unique_ptr<ReadOnlyFile>> files;
    files.reserve(2000);
    for (int i = 0; i < 2000; ++i)
        files.push_back(std::make_unique<ReadOnlyFile>(tmp.file("f" + std::to_string(i), std::to_string(i))));
    EXPECT_EQ(openDescriptors(), before);
    for (int i = 0; i < 2000; i += 250) {
        ASSERT_TRUE(files[i]->isOpen());
        int error = -99;
        EXPECT_EQ(readAll(*files[i], error), std::to_string(i));
        EXPECT_EQ(error, 0);
    }
    EXPECT_EQ(openDescriptors(), before);

    const ReadOnlyFile folder(tmp.path());
    EXPECT_FALSE(folder.isOpen());
    EXPECT_EQ(folder.error(), EISDIR);
    const ReadOnlyFile gone(tmp.path() / "gone");
    EXPECT_EQ(gone.error(), ENOENT);
}

// Read again by its path, it must still be the file it was.
TEST(ReadOnlyFile, AFileReplacedRemovedOrShortenedIsNotReadAsIfItWereTheSame)
{
    TempDir tmp;
    const fs::path path = tmp.file("demo.rar", "the volume");
    int error = 0;
    {
        const ReadOnlyFile f(path);
        fs::rename(tmp.file("other", "another f"), path);
        readAll(f, error);
        EXPECT_EQ(error, ReadOnlyFile::kReplaced);
        EXPECT_FALSE(f.isStillAt(path));
        EXPECT_EQ(f.currentSize(), 0u);
    }
    {
        const ReadOnlyFile f(path);
        fs::remove(path);
        readAll(f, error);
        EXPECT_EQ(error, ReadOnlyFile::kReplaced);
    }
    {
        tmp.file("demo.rar", "the volume");
        const ReadOnlyFile f(path);
        fs::resize_file(path, 3);
        readAll(f, error);
        EXPECT_EQ(error, ReadOnlyFile::kEndedEarly);
        EXPECT_EQ(f.currentSize(), 3u);
    }
}

// A copy into another file lands at the offset given, byte for byte, and
// fails as a read does on a file that got shorter or was replaced.
TEST(ReadOnlyFile, CopiesARangeIntoAnotherFile)
{
    TempDir tmp;
    std::string bytes(700000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7919) >> 3);
    const fs::path path = tmp.file("demo.rar", bytes);
    const fs::path zip = tmp.file("demo.zip", "HEAD");
    const int out = ::open(zip.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(out, 0);
    const ReadOnlyFile f(path);
    EXPECT_EQ(f.copyTo(out, 4, 100, 600000), 0);
    ::close(out);
    EXPECT_EQ(readBytes(zip), "HEAD" + bytes.substr(100, 600000));

    const int again = ::open(zip.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(again, 0);
    fs::resize_file(path, 1000);
    EXPECT_EQ(f.copyTo(again, 0, 0, 2000), ReadOnlyFile::kEndedEarly);
    fs::rename(tmp.file("other", "another"), path);
    EXPECT_EQ(f.copyTo(again, 0, 0, 5), ReadOnlyFile::kReplaced);
    ::close(again);
}

} // namespace
} // namespace zarvo
