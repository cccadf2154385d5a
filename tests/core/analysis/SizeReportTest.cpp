#include "analysis/SizeReport.h"

#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/TextFile.h"

namespace zarvo {
namespace {

using Status = ReportReading::Status;

struct ReportCase {
    const char* name;
    std::string report;
    Status status;
    std::string text;
};

class ReadReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ReadReport, FirstTheGrandTotalThenTheFolderLine)
{
    TempDir dir;
    const auto report = dir.file("size.txt", GetParam().report);
    const ReportReading reading = ReadSizeReport(report, "/data/src");
    EXPECT_EQ(reading.status, GetParam().status);
    EXPECT_EQ(reading.text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadReport,
    ::testing::Values(
        ReportCase{"Marker", "x\r\n  Total of all files found\r\n   1,234,567 bytes in 12 files\r\nmore\r\n",
                   Status::Found, "1,234,567 bytes in 12 files"},
        ReportCase{"MarkerBeforeFolderLine", "  /DATA/SRC\r\n 5 bytes\r\n  Total of all files found\r\n 7 bytes\r\n",
                   Status::Found, "7 bytes"},
        ReportCase{"FolderLineOnly", "head\r\n  /DATA/SRC\r\n      42 bytes in 1 file\r\n", Status::Found,
                   "42 bytes in 1 file"},
        ReportCase{"FolderLineInOtherCaseIsNotIt", "  /data/src\r\n 42 bytes\r\n", Status::NotFound, ""},
        ReportCase{"Neither", "nothing here\r\n\r\n", Status::NotFound, ""},
        ReportCase{"MarkerInOtherCase", "  total of all files found\r\n 9 bytes\r\n", Status::NotFound, ""},
        ReportCase{"MarkerWithOneSpace", " Total of all files found\r\n 9 bytes\r\n", Status::NotFound, ""},
        ReportCase{"MarkerIsLastLine", "  Total of all files found\r\n", Status::Broken, ""},
        ReportCase{"FolderLineIsLastLine", "  /DATA/SRC", Status::Broken, ""},
        ReportCase{"LineFeedsEndLinesToo", "  Total of all files found\n 9 bytes\n", Status::Found, "9 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadReport, MissingReport)
{
    TempDir dir;
    EXPECT_EQ(ReadSizeReport(dir.path() / "size.txt", "/x").status, Status::Missing);
}

TEST(WriteReport, BothPassesFindTheTotalsLine)
{
    TempDir dir;
    const auto report = dir.path() / "size.txt";
    TreeTotals totals;
    totals.bytes = 5000000000ULL;
    totals.files = 1234;
    ASSERT_TRUE(WriteSizeReport(report, "/data/Src", totals));
    EXPECT_EQ(ReadSizeReport(report, "/data/Src").text, "5,000,000,000 bytes in 1,234 files");

    // Without the marker the folder line still names the total.
    const std::string bytes = readBytes(report).value_or("");
    const size_t marker = bytes.find(kTotalMarker);
    ASSERT_NE(marker, std::string::npos);
    dir.file("size.txt", bytes.substr(0, marker));
    const ReportReading reading = ReadSizeReport(report, "/data/Src");
    EXPECT_EQ(reading.status, Status::Found);
    EXPECT_EQ(reading.text, "5,000,000,000 bytes in 1,234 files");
}

TEST(TotalsLine, OneFileAndMany)
{
    EXPECT_EQ(TotalsLine(TreeTotals{1234567, 12, 1, 0}), "1,234,567 bytes in 12 files");
    EXPECT_EQ(TotalsLine(TreeTotals{0, 1, 1, 0}), "0 bytes in 1 file");
}

TEST(TotalsLine, UnreadableFoldersFollowTheCount)
{
    EXPECT_EQ(TotalsLine(TreeTotals{1234567, 12, 4, 3}), "1,234,567 bytes in 12 files, 3 folders unreadable");
    EXPECT_EQ(TotalsLine(TreeTotals{5, 1, 1, 1}), "5 bytes in 1 file, 1 folder unreadable");
    EXPECT_EQ(TotalsLine(TreeTotals{0, 0, 1, 1234}), "0 bytes in 0 files, 1,234 folders unreadable");
}

TEST(TotalsLine, LinksLeftOutComeLast)
{
    TreeTotals one{5, 1, 1, 0, 0, 0, {"/s/a"}};
    EXPECT_EQ(TotalsLine(one), "5 bytes in 1 file, 1 link points nowhere");
    TreeTotals many{1234567, 12, 4, 3, 0, 0, std::vector<std::string>(15, "/s/a")};
    EXPECT_EQ(TotalsLine(many), "1,234,567 bytes in 12 files, 3 folders unreadable, 15 links point nowhere");
}

} // namespace
} // namespace zarvo
