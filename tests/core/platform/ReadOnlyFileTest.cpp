#include "platform/ReadOnlyFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"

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

} // namespace
} // namespace zarvo
