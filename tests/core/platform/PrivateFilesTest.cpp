// The program's work files: whatever stands at their names (a link of
// another user's, a second name of his file, a pipe), the file written is
// a new one of the user's, and what that pointed to stays as it was.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TempDir.h"
#include "platform/DurableFile.h"
#include "platform/PrivateFiles.h"
#include "platform/TextFile.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

constexpr const char* kVictimBytes = "the other user's file\n";

struct Writer {
    const char* name;
    std::function<bool(const fs::path& to, const fs::path& source)> write;
    const char* written; // what the work file holds afterwards
};

bool closed(int fd)
{
    return fd >= 0 && ::close(fd) == 0;
}

const Writer kWriters[] = {
    {"lineWriter", [](const fs::path& to, const fs::path&) { return writeLines(to, {"a"}, FileReaders::OwnerOnly); },
     "a\r\n"},
    {"truncatingOpen",
     [](const fs::path& to, const fs::path&) { return closed(openPrivateFile(to, O_WRONLY | O_TRUNC)); }, ""},
    {"appendingStream",
     [](const fs::path& to, const fs::path&) {
         std::FILE* f = openPrivateStream(to, true);
         return f && std::fclose(f) == 0;
     },
     ""},
    {"rewrite", [](const fs::path& to, const fs::path&) { return rewritePrivateFile(to, "new"); }, "new"},
    {"copy", [](const fs::path& to, const fs::path& source) { return copyToPrivateFile(source, to); }, "copied"},
    {"replace", [](const fs::path& to, const fs::path&) { return replaceLines(to, {"b"}, FileReaders::OwnerOnly); },
     "b\r\n"},
};

enum class Planted { Link, DanglingLink, HardLink, Pipe };

struct PlantCase {
    const char* name;
    Planted planted;
};

const PlantCase kPlants[] = {
    {"link", Planted::Link},
    {"danglingLink", Planted::DanglingLink},
    {"hardLink", Planted::HardLink},
    {"pipe", Planted::Pipe},
};

void PrintTo(const Writer& writer, std::ostream* out)
{
    *out << writer.name;
}

void PrintTo(const PlantCase& plantCase, std::ostream* out)
{
    *out << plantCase.name;
}

class PlantedWorkFileTest : public testing::TestWithParam<std::tuple<Writer, PlantCase>> {
protected:
    void plant(Planted planted)
    {
        switch (planted) {
        case Planted::Link:
            fs::create_symlink(victim, work);
            break;
        case Planted::DanglingLink:
            fs::create_symlink(dir.path() / "other" / "made-by-the-program", work);
            break;
        case Planted::HardLink:
            fs::create_hard_link(victim, work);
            break;
        case Planted::Pipe:
            ASSERT_EQ(::mkfifo(work.c_str(), 0666), 0);
            break;
        }
    }

    TempDir dir;
    fs::path victim = dir.file("other/victim.txt", kVictimBytes);
    fs::path source = dir.file("user/source.txt", "copied");
    fs::path work = dir.folder("work") / "size.txt";
};

TEST_P(PlantedWorkFileTest, IsReplacedByTheUsersOwnFileAndWhatItPointedToStaysAsItWas)
{
    const auto& [writer, plantCase] = GetParam();
    fs::permissions(victim,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    plant(plantCase.planted);

    ASSERT_TRUE(writer.write(work, source));

    EXPECT_EQ(readBytes(victim), kVictimBytes);
    EXPECT_EQ(fs::status(victim).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read)
        << "not narrowed to 0600";
    EXPECT_FALSE(fs::exists(dir.path() / "other" / "made-by-the-program")) << "nothing made through the link";
    struct stat st {};
    ASSERT_EQ(::lstat(work.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_nlink, 1u);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(readBytes(work), writer.written);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlantedWorkFileTest,
                         testing::Combine(testing::ValuesIn(kWriters), testing::ValuesIn(kPlants)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

TEST(PrivateFiles, TheUsersOwnWorkFileIsWrittenInPlaceAndNarrowedToTheUser)
{
    TempDir dir;
    const fs::path work = dir.file("work/size.txt", "old bytes");
    fs::permissions(work, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    const auto inode = [&work] {
        struct stat st {};
        ::lstat(work.c_str(), &st);
        return st.st_ino;
    };
    const auto before = inode();
    ASSERT_TRUE(rewritePrivateFile(work, "new"));
    EXPECT_EQ(inode(), before) << "the same file, not a new one";
    EXPECT_EQ(readBytes(work), "new");
    EXPECT_EQ(fs::status(work).permissions() & fs::perms::mask, fs::perms::owner_read | fs::perms::owner_write);
}

} // namespace
