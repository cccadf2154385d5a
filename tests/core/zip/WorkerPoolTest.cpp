#include "zip/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <system_error>

#include "TightAddressSpace.h"

using namespace zarvo;

namespace {

// Room for one thread's stack and not a second: the pool that cannot have
// all its threads says so, and ends the one it started, in place of
// ending the program.
TEST(WorkerPool, APoolWhoseThreadsCannotAllBeHadThrowsAndEndsThoseStarted)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own memory does not fit a tight address space";
#else
    bool threw = false;
    {
        const TightAddressSpace tight(12 * 1024 * 1024);
        ASSERT_TRUE(tight.set());
        try {
            const WorkerPool pool(4);
        } catch (const std::system_error&) {
            threw = true;
        }
    }
    EXPECT_TRUE(threw);
    // With the room back, a pool starts and runs its tasks.
    std::atomic<int> ran{0};
    {
        WorkerPool pool(4);
        TaskGroup group(pool);
        for (int i = 0; i < 8; ++i)
            group.post([&ran] { ++ran; });
        group.wait();
    }
    EXPECT_EQ(ran, 8);
#endif
}

} // namespace
