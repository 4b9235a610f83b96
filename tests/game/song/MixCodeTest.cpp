/*
 * Tests the mix codec on its own, with no stage or screen. Mixes are encoded, checked for length
 * and alphabet, and decoded back to an equal value. Damaged, foreign and inconsistent codes must
 * be refused, each with a reason for the player. The bad codes are either a good code altered as
 * text or bytes wrapped by FromBody, which get past the outer checks so that their contents are
 * judged.
 */
#include <gtest/gtest.h>

#include "game/song/MixCode.h"

namespace game {
namespace {

// Lets a case name only its slots when theme and background do not matter.
MixStage Stage(std::vector<MixSlotState> slots, BeatMode theme = BeatMode::Gym,
               BackgroundType bg = BackgroundType::NightCity) {
    return MixStage{theme, bg, std::move(slots)};
}

TEST(MixCode, EveryStageStateRoundTripsInAShortCode) {
    const MixSlotState empty{};
    const MixSlotState beat0{0, false, false, false};
    const MixSlotState paused{5, true, false, false};
    const MixSlotState solo{2, false, true, false};
    const MixSlotState lockedEmpty{-1, false, false, true};
    const MixSlotState lockedWithBeat{62, true, false, true};
    // The initializers give beat, paused, solo and locked in that order. Slot i carries beat i,
    // and the last slot is locked as well.
    std::vector<MixSlotState> full;
    for (int i = 0; i < 8; ++i) full.push_back({i, false, false, i == 7});
    const struct {
        const char* name;
        MixStage stage;
    } cases[] = {
        {"empty", Stage(std::vector<MixSlotState>(8, empty))},
        {"full", Stage(full, BeatMode::RatDance, BackgroundType::Desert)},
        {"paused", Stage({beat0, paused, empty, empty, empty, empty, empty, lockedEmpty})},
        {"solo", Stage({{1, true, false, false},
                        solo,
                        {3, true, false, false},
                        empty,
                        empty,
                        empty,
                        empty,
                        lockedEmpty},
                       BeatMode::Ghost, BackgroundType::Cemetery)},
        {"locked slot with a beat", Stage({beat0, empty, empty, empty, empty, empty, empty, lockedWithBeat})},
        {"no slots", Stage({})},
        {"largest stage", Stage(std::vector<MixSlotState>(MixCode::kMaxSlots, paused))},
    };
    for (const auto& c : cases) {
        const std::string code = MixCode::Encode(c.stage);
        // The limit has to hold for the largest stage too, so a longer slot encoding or a higher
        // kMaxSlots may break it.
        EXPECT_LT(code.size(), 64u) << c.name;
        // These characters need no escaping in a link or on a command line. The search returns
        // npos only when the code holds nothing else.
        EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos)
            << c.name << ": " << code;
        std::string error;
        const auto back = MixCode::Decode(code, &error);
        // Stops here on failure, because the next line reads the optional's value.
        ASSERT_TRUE(back.has_value()) << c.name << ": " << error;
        EXPECT_EQ(*back, c.stage) << c.name;
        // Pasted from a chat: surrounding blanks do not matter.
        EXPECT_TRUE(MixCode::Decode("  " + code + "\n", nullptr).has_value()) << c.name;
    }
}

TEST(MixCode, BadAndForeignCodesAreRefusedWithAReason) {
    const std::string good =
        MixCode::Encode(Stage({{0, false, false, false}, {}, {}, {}, {}, {}, {}, {-1, false, false, true}}));
    std::string flipped = good;
    // Swaps in a letter that differs from the one present, so the code is changed whatever it
    // held.
    flipped[6] = flipped[6] == 'A' ? 'B' : 'A';
    auto body = [](std::vector<uint8_t> b) { return MixCode::FromBody(std::move(b)); };
    // Bodies start with version, theme, background and slot count. The count must agree with the
    // bytes that follow, so a count of 3 with too few bytes is refused as damaged.
    const struct {
        const char* name;
        std::string code;
        const char* says;
    } cases[] = {
        {"corrupted", flipped, "damaged"},
        {"truncated", good.substr(0, good.size() - 3), "damaged"},
        {"one character short", good.substr(0, good.size() - 1), ""},
        {"wrong version", body({2, 0, 5, 1, 1, 0}), "another version"},
        {"other theme", body({1, 42, 5, 1, 1, 0}), "theme"},
        {"other background", body({1, 0, 99, 1, 1, 0}), "background"},
        {"slot count beyond the stage", body({1, 0, 5, 200, 1, 0}), "damaged"},
        {"count and bytes disagree", body({1, 0, 5, 3, 1, 0}), "damaged"},
        {"paused empty slot", body({1, 0, 5, 1, 0x40, 0}), "empty singer"},
        {"two solos", body({1, 0, 5, 2, 0x81, 0x82, 0}), "alone"},
        {"foreign text", "hello, world", "not a Beat Stage mix code"},
        {"foreign prefix", "xx" + good.substr(2), "not a Beat Stage mix code"},
        {"not base64url", "bs!!!!!!!!!!", "not a Beat Stage mix code"},
        {"empty", "", "not a Beat Stage mix code"},
        {"far too long", "bs" + std::string(500, 'A'), "not a Beat Stage mix code"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(MixCode::Decode(c.code, &error).has_value()) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // Only a fragment of the message is matched, so its wording can change around that
        // fragment. The checks do not stop the loop, so one run reports all failing cases.
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

}  // namespace
}  // namespace game
