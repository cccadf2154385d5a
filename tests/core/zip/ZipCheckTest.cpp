#include "zip/ZipCheck.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "SourceTree.h"
#include "WriterTest.h"
#include "platform/ReadOnlyFile.h"

namespace zarvo {
namespace {

namespace fs = std::filesystem;

class ZipCheckTest : public WriterTest {};

// Flips one byte of an open file.
void flipByte(int fd, uint64_t offset)
{
    unsigned char b = 0;
    ASSERT_EQ(::pread(fd, &b, 1, static_cast<off_t>(offset)), 1);
    b = static_cast<unsigned char>(~b);
    ASSERT_EQ(::pwrite(fd, &b, 1, static_cast<off_t>(offset)), 1);
}

// A volume whose copy into the zip goes wrong after the bytes were copied:
// a byte of the zip, or of the volume itself, is changed then.
class SpoiledCopy : public ReadOnlyFile {
public:
    SpoiledCopy(const fs::path& path, bool inTheZip)
        : ReadOnlyFile(path)
        , path_(path)
        , inTheZip_(inTheZip)
    {
    }
    int copyTo(int outFd, uint64_t outOffset, uint64_t offset, uint64_t len) const override
    {
        const int e = ReadOnlyFile::copyTo(outFd, outOffset, offset, len);
        if (e != 0 || len < 100000)
            return e;
        if (inTheZip_) {
            flipByte(outFd, outOffset + len - 100);
        } else {
            const int fd = ::open(path_.c_str(), O_RDWR);
            flipByte(fd, offset + len - 50000);
            ::close(fd);
        }
        return e;
    }

private:
    fs::path path_;
    bool inTheZip_;
};

// The check reads the zip back: a byte changed in what was just written
// (a stored copy, or a deflated block), or in the volume a stored copy was
// made from, keeps the zip from its name.
TEST_F(ZipCheckTest, TheCheckFindsAZipThatDoesNotHoldItsVolume)
{
    const std::string noise = noiseBytes(2000000, 4);
    std::string text;
    while (text.size() < 3000000)
        text += "line " + std::to_string(text.size() * 7) + " of a text that deflates\n";
    for (const char* spoiled : {"stored copy", "volume of a stored copy", "deflated block"}) {
        SCOPED_TRACE(spoiled);
        const bool deflated = std::string(spoiled) == "deflated block";
        const auto vol = tmp.file("work/demo.rar", deflated ? text : noise);
        bool changed = false;
        if (deflated) {
            // The observer runs after a block is written, before it is checked.
            writer.setWriteObserver([&](uint64_t written) {
                if (changed || written < 20000)
                    return;
                const int fd = ::open((zips / FileNamesIn(zips).at(0)).c_str(), O_RDWR);
                ASSERT_GE(fd, 0);
                flipByte(fd, written - 100);
                ::close(fd);
                changed = true;
            });
        } else {
            writer.setFileOpener([&, inTheZip = std::string(spoiled) == "stored copy"](const std::string& path) {
                changed = true;
                return std::make_shared<const SpoiledCopy>(path, inTheZip);
            });
        }
        const auto r = write({item(vol)});
        ASSERT_TRUE(changed);
        EXPECT_EQ(r.status, ZipWriteResult::Status::Failed);
        EXPECT_EQ(r.reason, "demo.zip does not hold a true copy of demo.rar");
        EXPECT_TRUE(FileNamesIn(zips).empty());
        writer.setWriteObserver(nullptr);
        writer.setFileOpener(nullptr);
        ASSERT_TRUE(write({item(vol)}).written());
        fs::remove(zips / "demo.zip");
    }
}

} // namespace
} // namespace zarvo
