/*
 * Checks that a run calls its function once for each index below the count and has finished when
 * it returns, and that an exception from one item reaches the caller while the pool stays fit for
 * another run.
 */
#include "engine/core/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace veradell::test {

using namespace engine;

namespace {

// Counts from none to more than every thread takes at once, with and without helpers.
TEST(WorkerPool, runsEveryItemExactlyOnce) {
    for (int helpers : {0, 3}) {
        WorkerPool pool(helpers);
        for (std::size_t count : {0u, 1u, 15u, 16u, 17u, 1000u}) {
            SCOPED_TRACE(testing::Message() << helpers << " helpers, " << count << " items");
            // Atomic because items may run on several threads at once.
            std::vector<std::atomic<int>> runs(count);
            pool.run(count, [&](std::size_t i) { ++runs[i]; });
            for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(runs[i].load(), 1) << i;
        }
    }
}

TEST(WorkerPool, passesOnWhatAnItemThrowsAndStaysUsable) {
    WorkerPool pool(2);
    std::atomic<int> done{0};
    EXPECT_THROW(pool.run(100,
                          [&](std::size_t i) {
                              if (i == 57) throw std::runtime_error("item 57");
                              ++done;
                          }),
                 std::runtime_error);
    // How many items ran beside the throwing one is left open, so counting starts afresh.
    done = 0;
    pool.run(100, [&](std::size_t) { ++done; });
    EXPECT_EQ(done.load(), 100);
}

} // namespace
} // namespace veradell::test
