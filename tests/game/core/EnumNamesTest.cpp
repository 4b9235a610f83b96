// The name table GAME_ENUM_NAMES makes, read through EnumText: names and values both ways, values
// out of order and with gaps, a list spelled over several lines, and texts that name nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "game/core/EnumNames.h"
#include "game/core/EnumText.h"

namespace game {

enum class SampleLight : int16_t {
    Red = 2,
    Amber = 5,
    Green = -1,
};

}  // namespace game

// Spelled over lines and with stray spaces on purpose: the names are read from this spelling.
// clang-format off
GAME_ENUM_NAMES(SampleLight, Red,
                Amber,
                  Green);
// clang-format on

namespace game {
namespace {

static_assert(EnumFromName<SampleLight>("Amber") == SampleLight::Amber, "usable at compile time");

TEST(EnumNames, EveryEnumeratorRoundTripsByNameAndByNumber) {
    const struct {
        const char* name;
        int64_t number;
    } cases[] = {{"Red", 2}, {"Amber", 5}, {"Green", -1}};
    EXPECT_EQ(EnumTypeName<SampleLight>(), "SampleLight");
    ASSERT_EQ(std::size(VondelFramework::EnumNames<SampleLight>::list), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<SampleLight> byName = EnumFromName<SampleLight>(c.name);
        ASSERT_TRUE(byName.has_value());
        EXPECT_EQ(static_cast<int64_t>(*byName), c.number);
        EXPECT_EQ(EnumFromValue<SampleLight>(c.number), byName);
        EXPECT_EQ(EnumName(*byName), c.name);
        EXPECT_EQ(EnumToString(*byName), c.name);
        EXPECT_TRUE(EnumIsDefined(*byName));
    }
}

TEST(EnumNames, TextsAndNumbersThatNameNoEnumeratorFindNothing) {
    for (const char* text : {"Blue", "red", "RED", " Red", "Red ", "", "Red,Amber", "2"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(EnumFromName<SampleLight>(text).has_value());
    }
    for (int64_t number : {0, 1, 3, 6, -2}) EXPECT_FALSE(EnumFromValue<SampleLight>(number).has_value());
    const auto undefined = static_cast<SampleLight>(3);
    EXPECT_EQ(EnumName(undefined), "");
    EXPECT_EQ(EnumToString(undefined), "3");
    EXPECT_FALSE(EnumIsDefined(undefined));
}

}  // namespace
}  // namespace game
