#include "analysis/VolumeEstimate.h"

#include <gtest/gtest.h>

#include "analysis/VolumePlan.h"

namespace zarvo {
namespace {

TEST(VolumeSizeText, PanelTexts)
{
    const std::vector<std::pair<int, std::string>> cases{{0, "1 Max file"}, {1, "0.5 M"},  {2, "1 M"},
                                                         {3, "1.44 M"},     {4, "2 M"},    {5, "2.5 M"},
                                                         {10, "5 M"},       {198, "99 M"}, {199, "99.5 M"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(VolumeSizeText(value), text) << value;
}

struct EstimateCase {
    float sourceSizeMB;
    int volumeSize;
    std::string estimate;
    bool threeDigits;
};

class Estimate : public ::testing::TestWithParam<EstimateCase> {};

TEST_P(Estimate, LabelAndThreeDigitNumbers)
{
    const auto& c = GetParam();
    PackagingJob job;
    job.setVolumeSize(c.volumeSize);
    JobState state;
    state.source.sizeMB = c.sourceSizeMB;
    EXPECT_EQ(EstimateVolumes(job, state), c.estimate);
    EXPECT_EQ(state.run.threeDigitNumbers, c.threeDigits);
    EXPECT_EQ(EstimateText(c.volumeSize, c.sourceSizeMB), c.estimate) << "after a measurement the same";
}

INSTANTIATE_TEST_SUITE_P(Table, Estimate,
                         ::testing::Values(EstimateCase{650.0f, 3, "433.33 files", true},
                                           EstimateCase{650.0f, 199, "6.53 files", false},
                                           EstimateCase{1.5f, 3, " 1.00 file", false},   // ratio exactly 1
                                           EstimateCase{99.0f, 2, "99.00 files", false}, // ratio exactly 99
                                           EstimateCase{99.5f, 2, "99.50 files", true},
                                           EstimateCase{0.0f, 3, "", false},              // not measured
                                           EstimateCase{650.0f, 0, "1.00 file", false})); // one archive

TEST(Estimate, CountsOnThePlanOfTheJob)
{
    PackagingJob job;
    job.setVolumeSize(199);
    JobState state;
    state.source.sizeMB = 650.0f;
    EXPECT_EQ(EstimateVolumes(job, state), "6.53 files");
    EXPECT_FLOAT_EQ(PlanVolumes(job.volumeSize(), state.source.sizeMB).estimateVolumeBytes, 99500000.0f);
}

class VolumeSizeChange : public ::testing::Test {
protected:
    PackagingJob job;
    JobState state;
};

TEST_F(VolumeSizeChange, BigSourceAtSmallVolumesCutsTheNameToFive)
{
    state.source.sizeMB = 650.0f;
    job.setArchiveName("abcdef");
    job.setVolumeSize(3);
    const auto view = ReactToVolumeSize(job, state);
    EXPECT_EQ(view.sizePanel, "1.44 M");
    EXPECT_EQ(view.estimate, "433.33 files");
    EXPECT_EQ(job.archiveNameLimit(), 5);
    EXPECT_EQ(job.archiveName(), "abcde");

    job.setVolumeSize(199);
    ReactToVolumeSize(job, state);
    EXPECT_EQ(job.archiveNameLimit(), 6) << "six characters allowed again";
    EXPECT_FALSE(state.run.threeDigitNumbers);
}

TEST_F(VolumeSizeChange, OneArchiveAllowsTwentyAndBackToThreeCutsToSix)
{
    job.setVolumeSize(0);
    state.run.threeDigitNumbers = true;
    auto view = ReactToVolumeSize(job, state);
    EXPECT_EQ(view.sizePanel, "1 Max file");
    EXPECT_EQ(view.estimate, "1.00 file");
    EXPECT_FALSE(state.run.threeDigitNumbers);
    EXPECT_EQ(job.archiveNameLimit(), 20);
    job.setArchiveName("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(job.archiveName(), "abcdefghijklmnopqrst");

    job.setVolumeSize(3);
    view = ReactToVolumeSize(job, state);
    EXPECT_EQ(view.estimate, "") << "an unmeasured source empties the estimate";
    EXPECT_EQ(job.archiveName(), "abcdef");
}

TEST_F(VolumeSizeChange, ImageKeepsTenOrMore)
{
    job.setSourceIsIso(true);
    job.setVolumeSize(10);
    int changes = 0;
    job.subscribe([&](JobField f) { changes += f == JobField::VolumeSize; });
    job.setVolumeSize(9);
    const auto view = ReactToVolumeSize(job, state);
    EXPECT_EQ(job.volumeSize(), 10);
    EXPECT_EQ(view.sizePanel, "5 M");
    EXPECT_EQ(changes, 2);

    job.setSourceIsIso(false);
    job.setVolumeSize(9);
    ReactToVolumeSize(job, state);
    EXPECT_EQ(job.volumeSize(), 9);
}

} // namespace
} // namespace zarvo
