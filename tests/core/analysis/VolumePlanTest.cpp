/*
 * Checks the plan that PlanVolumes derives from a volume size and a source size, and that
 * DecideVolumePlan makes the same kind of plan for a job and records its numbering in the run
 * state. A plan holds two volume sizes, one for estimating and one for the archiver, which differ
 * for a floppy. Digits and count follow from the estimate, the archiver switches from the other
 * size.
 */
#include "analysis/VolumePlan.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

struct PlanCase {
    int volumeSize;
    float sourceSizeMB;
    float estimateVolumeBytes;
    uint64_t archiverVolumeBytes;
    bool threeDigits;
    int counted; // the counter's estimate
    std::string rarSwitch;
    std::string aceSwitch;
};

class VolumePlanTable : public testing::TestWithParam<PlanCase> {};

TEST_P(VolumePlanTable, BytesCountAndSwitches)
{
    const auto& c = GetParam();
    const VolumePlan plan = PlanVolumes(c.volumeSize, c.sourceSizeMB);
    SCOPED_TRACE(std::to_string(c.sourceSizeMB) + " MB at size " + std::to_string(c.volumeSize));
    // Floats are compared exactly on purpose; the sizes in the table are whole numbers that a
    // float can hold.
    EXPECT_EQ(plan.estimateVolumeBytes, c.estimateVolumeBytes);
    EXPECT_EQ(plan.archiverVolumeBytes, c.archiverVolumeBytes);
    EXPECT_EQ(plan.threeDigitNumbers, c.threeDigits);
    EXPECT_EQ(plan.estimatedVolumeCount(), c.counted);
    EXPECT_EQ(plan.volumeSwitch(Archiver::Rar), c.rarSwitch);
    EXPECT_EQ(plan.volumeSwitch(Archiver::Ace), c.aceSwitch);
}

// The count is rounded up: 311.145 MB in volumes of 1.5 MB is 207.43, so 208. Digits go by the
// unrounded ratio: 499.6 / 5 = 99.92 is above 99 and takes three. Rar gets its size in bytes, Ace
// in thousands of bytes; for one archive Ace gets no switch at all.
INSTANTIATE_TEST_SUITE_P(Cases, VolumePlanTable,
                         testing::Values(
                             // A floppy is estimated at 1,500,000 bytes and written at 1,440,000.
                             PlanCase{3, 150.0f, 1500000.0f, 1440000, true, 100, "-v1440000b", "-v1440"},
                             PlanCase{3, 148.5f, 1500000.0f, 1440000, false, 99, "-v1440000b", "-v1440"}, // exactly 99
                             PlanCase{3, 311.145f, 1500000.0f, 1440000, true, 208, "-v1440000b", "-v1440"},
                             PlanCase{10, 499.6f, 5000000.0f, 5000000, true, 100, "-v5000000b", "-v5000"},
                             PlanCase{1, 600.0f, 500000.0f, 500000, true, 1200, "-v500000b", "-v500"},
                             PlanCase{199, 650.0f, 99500000.0f, 99500000, false, 7, "-v99500000b", "-v99500"},
                             PlanCase{3, 0.0f, 1500000.0f, 1440000, false, 0, "-v1440000b", "-v1440"}, // not measured
                             PlanCase{0, 5000.0f, 0.0f, 0, false, 0, "-v0000b", ""}));                 // one archive

TEST(VolumePlan, EstimateIsMadeInSinglePrecision)
{
    EXPECT_EQ(PlanVolumes(1, 600.0f).estimatedVolumes, 1200.0f);
    // The expected value repeats the calculation in float and in this order, because a double or
    // another order could differ in the last bit and fail the exact comparison.
    EXPECT_EQ(PlanVolumes(3, 311.145f).estimatedVolumes, 311.145f * 1000000.0f / 1500000.0f);
    EXPECT_TRUE(PlanVolumes(3, 1.0f).measured);
    EXPECT_FALSE(PlanVolumes(3, 0.0f).measured);
}

TEST(VolumePlan, ExtensionIsTheArchiverOwnWhateverTheCount)
{
    // One archive, a count that needs three digits, and a source not measured yet.
    for (const VolumePlan& plan : {PlanVolumes(0, 5000.0f), PlanVolumes(3, 150.0f), PlanVolumes(3, 0.0f)}) {
        EXPECT_EQ(plan.archiveExtension(Archiver::Rar), ".rar");
        EXPECT_EQ(plan.archiveExtension(Archiver::Ace), ".ace");
    }
}

TEST(DecideVolumePlan, RecordsTheNumberingOfTheJobPlan)
{
    PackagingJob job;
    JobState state;
    state.source.sizeMB = 150.0f;
    // Starts as true, so the plan for one archive has to clear it actively.
    state.run.threeDigitNumbers = true;

    job.setVolumeSize(0);
    const VolumePlan one = DecideVolumePlan(job, state);
    EXPECT_TRUE(one.oneArchive());
    EXPECT_EQ(one.estimateVolumeBytes, 0.0f);
    EXPECT_FALSE(state.run.threeDigitNumbers);

    job.setVolumeSize(3);
    const VolumePlan floppy = DecideVolumePlan(job, state);
    EXPECT_EQ(floppy.archiverVolumeBytes, 1440000u);
    EXPECT_EQ(floppy.estimateVolumeBytes, 1500000.0f);
    // 150 MB at 1.5 MB a volume is 100, just over the 99 that two digits can number.
    EXPECT_TRUE(state.run.threeDigitNumbers);

    state.source.sizeMB = 0.0f;
    DecideVolumePlan(job, state);
    EXPECT_FALSE(state.run.threeDigitNumbers) << "an unmeasured source has two-digit numbers";
}

} // namespace
} // namespace zarvo
