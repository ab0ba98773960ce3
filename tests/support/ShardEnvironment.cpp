// A shard's share of the tests is chosen once, when the run starts. A test that runs a
// copy of its own program for one named test wants that test run in full, so the shard's
// variables end there and its child processes do not inherit them.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class ShardVariablesEnd final : public testing::EmptyTestEventListener {
    void OnTestIterationStart(const testing::UnitTest&, int) override
    {
        for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
            ::unsetenv(name);
    }
};

const bool kInstalled = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ShardVariablesEnd);
    return true;
}();

} // namespace
