#include "analysis/DriveSpace.h"

#include <gtest/gtest.h>

#include "Fakes.h"

namespace zarvo {
namespace {

const std::string kFreeOn = std::string("Free space on - ") + kLineBreak;

struct SpaceCase {
    uint64_t freeBytes;
    std::string workDriveText;
    std::string zipFolderText;
};

class FreeSpaceText : public ::testing::TestWithParam<SpaceCase> {};

TEST_P(FreeSpaceText, WorkDriveAndZipFolderLabels)
{
    EXPECT_EQ(ShowWorkDriveSpace(GetParam().freeBytes), kFreeOn + GetParam().workDriveText);
    EXPECT_EQ(ShowZipFolderSpace(GetParam().freeBytes), GetParam().zipFolderText);
}

INSTANTIATE_TEST_SUITE_P(Figures, FreeSpaceText,
                         ::testing::Values(SpaceCase{0, "less than 2 Meg.", "Free space  0 M"},
                                           SpaceCase{800000, "less than 2 Meg.", "Free space  0 M"},
                                           SpaceCase{1000000, "less than 2 Meg.", "Free space  0 M"},
                                           SpaceCase{1999999, "less than 2 Meg.", "Free space  2 M"},
                                           SpaceCase{2000000, " 2 Meg.", "Free space  2 M"},
                                           SpaceCase{2500000, " 2 Meg.", "Free space  2 M"},
                                           SpaceCase{2600000, " 3 Meg.", "Free space  3 M"},
                                           SpaceCase{3500000, " 4 Meg.", "Free space  4 M"},
                                           SpaceCase{523456789, " 523 Meg.", "Free space  523 M"},
                                           // No 2 GB ceiling.
                                           SpaceCase{5000000000000ULL, " 5000000 Meg.", "Free space  5000000 M"}));

class WorkDrive : public ::testing::Test {
protected:
    void SetUp() override
    {
        drives.driveList = {"/home/u", "/", "/mnt/usb"};
        drives.setFree("/home/u", 650000000);
        drives.setFree("/mnt/usb", 1999999);
        drives.setFree("/mnt/small", 600000000);
        job.setWorkDrive("/home/u");
    }
    FixedDriveInfo drives;
    PackagingJob job;
};

TEST_F(WorkDrive, BelowTwoMegabytesGoesBackToHomeSilently)
{
    const auto change = ChangeWorkDrive(job, "/mnt/usb", "/home/u", 0.0f, drives);
    EXPECT_TRUE(change.backToHome);
    EXPECT_EQ(job.workDrive(), "/home/u");
    EXPECT_FALSE(change.freeSpaceText);
    EXPECT_FALSE(change.warning);
}

TEST_F(WorkDrive, UnreadableDriveGoesBackToHome)
{
    const auto change = ChangeWorkDrive(job, "/nowhere", "/home/u", 0.0f, drives);
    EXPECT_TRUE(change.backToHome);
    EXPECT_EQ(change.workDrive, "/home/u");
}

TEST_F(WorkDrive, HomeWithTooLittleRoomStaysWithoutAnotherRound)
{
    drives.setFree("/home/u", 10);
    const auto change = ChangeWorkDrive(job, "/home/u", "/home/u", 0.0f, drives);
    EXPECT_FALSE(change.backToHome);
    EXPECT_EQ(job.workDrive(), "/home/u");
    EXPECT_FALSE(change.freeSpaceText);
}

TEST_F(WorkDrive, EnoughRoomShowsItAndWarnsWhenTheSourceIsBigger)
{
    auto change = ChangeWorkDrive(job, "/mnt/small", "/home/u", 650.0f, drives);
    EXPECT_FALSE(change.backToHome);
    EXPECT_EQ(job.workDrive(), "/mnt/small");
    EXPECT_EQ(change.freeSpaceText, kFreeOn + " 600 Meg.");
    ASSERT_TRUE(change.warning);
    EXPECT_EQ(*change.warning, errorMessage(std::string("You might not have enough free space on") + kLineBreak +
                                                "/mnt/small drive for Rar's/Ace's, should pick another drive.",
                                            Icon::Exclamation));

    change = ChangeWorkDrive(job, "/home/u", "/home/u", 650.0f, drives);
    EXPECT_FALSE(change.warning) << "650,000,000 free bytes hold a 650 MB source";
}

TEST(FolderStatusLine, ShowsThePathOrInvalidDrive)
{
    FixedDriveInfo drives;
    drives.setFree("/full", 0);
    drives.setFree("/data", 5000);
    EXPECT_FALSE(FolderStatusLine("", false, drives));
    EXPECT_EQ(FolderStatusLine("/data/Music", false, drives), "/data/Music");
    EXPECT_EQ(FolderStatusLine("/full/x", false, drives), "Invalid drive");
    EXPECT_EQ(FolderStatusLine("/full/x", true, drives), "/full/x") << "not tested while a source folder is chosen";
}

class ZipFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        drives.driveList = {"/home/u", "/", "/mnt/usb"};
        drives.setFree("/", 5000000000ULL);
        drives.setFree("/mnt/usb", 800000);
        drives.setFree("/mnt/cd", 0);
        job.setSourcePath("/home/u/src");
    }
    FixedDriveInfo drives;
    ScriptedDialogs dialogs;
    PackagingJob job;
    JobState state;
};

TEST_F(ZipFolder, WithoutSourceOnlyShowsTheSourcePage)
{
    job.setSourcePath("");
    const auto choice = ChooseZipFolder(job, state, dialogs, drives);
    EXPECT_EQ(choice.outcome.page, Page::Source);
    EXPECT_TRUE(dialogs.folderRequests.empty());
}

TEST_F(ZipFolder, CancelChangesNothing)
{
    job.setZipFolder("/old");
    dialogs.answerFolder(std::nullopt);
    const auto choice = ChooseZipFolder(job, state, dialogs, drives);
    EXPECT_TRUE(choice.outcome.isNone());
    EXPECT_EQ(job.zipFolder(), "/old");
    EXPECT_EQ(dialogs.folderRequests.at(0).prompt, "Directory for zip's");
    EXPECT_EQ(dialogs.folderRequests.at(0).startFolder, "/") << "the folder that holds the missing one";
}

TEST_F(ZipFolder, DriveWithoutRoomIsRefused)
{
    dialogs.answerFolder("/mnt/cd/Zips");
    const auto choice = ChooseZipFolder(job, state, dialogs, drives);
    EXPECT_EQ(choice.freeSpaceText, "Free space 0 M");
    EXPECT_EQ(job.zipFolder(), "");
    EXPECT_FALSE(choice.outcome.message);
}

TEST_F(ZipFolder, SmallDriveShowsZeroAndTellsTheSourceIsBigger)
{
    state.source.sizeMB = 1.5f;
    dialogs.answerFolder("/mnt/usb/Zips");
    const auto choice = ChooseZipFolder(job, state, dialogs, drives);
    EXPECT_EQ(job.zipFolder(), "/mnt/usb/Zips") << "kept as chosen";
    EXPECT_EQ(choice.freeSpaceText, "Free space  0 M");
    ASSERT_TRUE(choice.outcome.message);
    EXPECT_EQ(*choice.outcome.message,
              (Message{"Zarvo32", "Free space on /mnt/usb is less than source size", Icon::Information, Buttons::Ok}));
}

TEST_F(ZipFolder, EnoughRoomSaysNothing)
{
    state.source.sizeMB = 650.0f;
    dialogs.answerFolder("/srv/zips");
    const auto choice = ChooseZipFolder(job, state, dialogs, drives);
    EXPECT_EQ(choice.freeSpaceText, "Free space  5000 M");
    EXPECT_FALSE(choice.outcome.message);
}

TEST_F(ZipFolder, StatusLineFollowsTheSkipDriveCheck)
{
    dialogs.answerFolder(std::nullopt, {"/mnt/cd"});
    state.session.skipDriveCheck = false;
    ChooseZipFolder(job, state, dialogs, drives);
    dialogs.answerFolder(std::nullopt, {"/mnt/cd"});
    state.session.skipDriveCheck = true;
    ChooseZipFolder(job, state, dialogs, drives);
    EXPECT_EQ(dialogs.statusLines, (std::vector<std::string>{"Invalid drive", "/mnt/cd"}));
}

TEST(DriveOf, LongestListedDriveThatHoldsThePath)
{
    FixedDriveInfo drives;
    drives.driveList = {"/home/u", "/", "/mnt/usb"};
    EXPECT_EQ(DriveOf("/mnt/usb/a", drives), "/mnt/usb");
    EXPECT_EQ(DriveOf("/mnt/usb2/a", drives), "/") << "a name that only starts like a drive is not on it";
    EXPECT_EQ(DriveOf("/home/u", drives), "/home/u");
}

} // namespace
} // namespace zarvo
