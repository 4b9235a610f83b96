/*
 * Feeds a default view to the snapshot writer and expects the existing JSON object back unchanged.
 */
#include <gtest/gtest.h>

#include "game/services/ServicesSnapshot.h"

namespace game {
namespace {

TEST(ServicesSnapshotTest, AbsentManagersLeaveTheirKeysOut) {
    nlohmann::json s = {{"time", 1.0}};
    AddServicesSnapshot(ServicesView{}, s);
    EXPECT_EQ(s, nlohmann::json({{"time", 1.0}}));
}

}  // namespace
}  // namespace game
