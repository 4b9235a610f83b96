/*
 * Checks that an IntervalSet keeps its intervals sorted and disjoint whatever the order of the
 * adds, and that Missing returns the uncovered parts of a queried range.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/software/IntervalSet.h"

namespace engine::raster {
namespace {

using Intervals = std::vector<IntervalSet::Interval>;

struct AddCase {
    const char* name;
    Intervals added;
    Intervals expected;
};

class IntervalSetAddTest : public testing::TestWithParam<AddCase> {};

TEST_P(IntervalSetAddTest, KeepsDisjointSortedIntervals) {
    IntervalSet set;
    // The listed order matters for the bridge case: {0, 2}, {4, 6} and {8, 10} must be there
    // before {1, 9} reaches into the first and last and merges them all into {0, 10}.
    for (auto [a, b] : GetParam().added) set.Add(a, b);
    EXPECT_EQ(set.items(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntervalSetAddTest,
    testing::Values(AddCase{"Apart", {{10, 20}, {0, 5}, {30, 40}}, {{0, 5}, {10, 20}, {30, 40}}},
                    AddCase{"TouchingJoin", {{0, 5}, {5, 9}}, {{0, 9}}},
                    AddCase{"BridgeSwallowsSeveral", {{0, 2}, {4, 6}, {8, 10}, {1, 9}}, {{0, 10}}},
                    AddCase{"InsideChangesNothing", {{0, 10}, {3, 4}}, {{0, 10}}},
                    AddCase{"EmptyIgnored", {{5, 5}, {7, 3}}, {}}),
    [](const auto& info) { return info.param.name; });

TEST(IntervalSetTest, MissingListsTheGapsInsideARange) {
    IntervalSet set;
    set.Add(10, 20);
    set.Add(30, 40);
    Intervals gaps;
    set.Missing(0, 50, gaps);
    EXPECT_EQ(gaps, (Intervals{{0, 10}, {20, 30}, {40, 50}}));
    gaps.clear();
    // This range starts inside one interval and ends inside the other, so only 20 to 30 is open.
    set.Missing(12, 35, gaps);
    EXPECT_EQ(gaps, (Intervals{{20, 30}}));
    gaps.clear();
    set.Missing(31, 39, gaps);
    EXPECT_TRUE(gaps.empty());
}

}  // namespace
}  // namespace engine::raster
