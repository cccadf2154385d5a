#pragma once
// A zip writer writing into a folder of its own, for the tests of the
// writer and of the parts of a zip's write.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "ZipContents.h"
#include "zip/ParallelZipWriter.h"

namespace zarvo {

class WriterTest : public ::testing::Test {
protected:
    void SetUp() override { zips = tmp.folder("zips"); }

    std::string zipPath(const std::string& name = "demo.zip") const { return (zips / name).string(); }
    ZipContents read(const std::string& name = "demo.zip") const
    {
        auto z = ReadZip(zips / name);
        EXPECT_TRUE(z.has_value()) << name;
        return z.value_or(ZipContents{});
    }
    ZipItem item(const std::filesystem::path& file) const { return {file.string(), file.filename().string()}; }
    ZipWriteResult write(std::vector<ZipItem> items, std::string comment = {}, const std::string& name = "demo.zip")
    {
        return writer.write({zipPath(name), std::move(items), std::move(comment)}, quiet);
    }

    TempDir tmp;
    std::filesystem::path zips;
    ParallelZipWriter writer;
    ZipEvents quiet;
};

} // namespace zarvo
