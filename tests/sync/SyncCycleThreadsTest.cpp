#include "SyncFixture.h"

#include <gtest/gtest.h>

namespace sync_test {
namespace {

using utils::FileSystem;

class SyncCycle : public SyncFixture {};

TEST_F(SyncCycle, SessionWithNothingToDoEndsThroughItsOneEndSession) {
    login();
    auto engine = makeEngine("Drills");
    engine->run();
    ASSERT_TRUE(waitIdle(engine));
    const std::string log = fssp();
    EXPECT_NE(log.find("SESSION START"), std::string::npos) << log;
    EXPECT_NE(log.find("SESSION END " + storeOf(engine).get_baseFolder() + ": SUCCESS"), std::string::npos) << log;
    EXPECT_EQ(notices().back(), "Cloud: Finished sync with success");
}

} // namespace
} // namespace sync_test
