// A theme's singers, clips and skeleton art are in memory only while that theme is played: entering
// another theme lets the earlier one go entirely, and coming back loads it again as good as new.
// Only the background on show has its art decoded.
#include <gtest/gtest.h>

#include <memory>

#include "../stage/StageWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/EnumText.h"
#include "game/data/GameDataMgr.h"

namespace stage_test {
namespace {

using game::BeatMode;

class ThemeContent : public StageWorld {
  protected:
    // Plays a beat on slot 0 and hands back its first clip, held weakly.
    std::weak_ptr<const engine::AudioClip> PlayAndWatch(const std::string& beat) {
        slot(0).ApplyBeat(beat, false);
        EXPECT_FALSE(slot(0).IsSlotEmpty()) << beat;
        Advance(0.5);
        EXPECT_FALSE(slot(0).frequenceSounds.empty()) << beat;
        return slot(0).frequenceSounds.empty() ? std::weak_ptr<const engine::AudioClip>{}
                                               : slot(0).frequenceSounds.front();
    }
    void GoHome() {
        root()->sceneMgr->BackToHome();
        Frames(2);
    }
    const game::GameDataMgr& catalogue() const { return *root()->gameDataMgr; }
    size_t Resident() const { return engine::Resources::Instance().CachedBytes(); }
};

TEST_F(ThemeContent, AnotherThemeReleasesEverythingOfTheEarlierOneAndReturningLoadsItAgain) {
    EXPECT_FALSE(catalogue().loadedTheme().has_value()) << "the home screen holds no theme";
    EXPECT_EQ(catalogue().dictDataBeat.At("g_one").guyPrefab, nullptr);

    EnterBasic(BeatMode::Gym);
    EXPECT_EQ(catalogue().loadedTheme(), BeatMode::Gym);
    const std::weak_ptr<const engine::AudioClip> gymClip = PlayAndWatch("g_one");
    ASSERT_FALSE(gymClip.expired());
    const size_t gymResident = Resident();
    GoHome();
    EXPECT_FALSE(gymClip.expired()) << "the home screen keeps the theme until another takes its place";

    EnterBasic(BeatMode::Wedding);
    const std::weak_ptr<const engine::AudioClip> weddingClip = PlayAndWatch("w_1");
    Frames(2);
    EXPECT_TRUE(gymClip.expired()) << "a clip of the earlier theme is still held";
    EXPECT_EQ(catalogue().dictDataBeat.At("g_one").guyPrefab, nullptr);
    EXPECT_EQ(catalogue().dictDataBeat.At("g_locked").guyPrefab, nullptr);
    EXPECT_NE(catalogue().dictDataBeat.At("w_1").guyPrefab, nullptr);
    GoHome();

    // Back to the first theme, twice over: the same content, nothing of the others, and it plays.
    for (int round = 0; round < 2; ++round) {
        EnterBasic(BeatMode::Gym);
        const std::weak_ptr<const engine::AudioClip> again = PlayAndWatch("g_one");
        Frames(2);
        EXPECT_TRUE(weddingClip.expired()) << round;
        ASSERT_FALSE(again.expired()) << round;
        EXPECT_TRUE(slot(0).soundBeat->isPlaying()) << round;
        EXPECT_EQ(Resident(), gymResident) << "round " << round;
        GoHome();
        EnterBasic(BeatMode::Wedding);
        GoHome();
    }
}

TEST_F(ThemeContent, ABeatOfAThemeNotEnteredBringsItsThemeIn) {
    EnterBasic(BeatMode::Wedding);
    slot(0).ApplyBeat("g_two", false);
    EXPECT_EQ(catalogue().loadedTheme(), BeatMode::Gym);
    EXPECT_FALSE(slot(0).IsSlotEmpty());
    EXPECT_EQ(slot(0).id, "g_two");
}

TEST_F(ThemeContent, OnlyTheShownBackgroundHasItsArt) {
    EnterBasic(BeatMode::Gym);
    for (game::BackgroundType shown : {game::BackgroundType::Beach, game::BackgroundType::Space}) {
        stage()->SelectBackground(shown);
        for (const auto& [type, background] : stage()->dictBg) {
            const auto* renderer = background->GetComponent<engine::SpriteRenderer>();
            ASSERT_NE(renderer, nullptr);
            EXPECT_EQ(renderer->sprite != nullptr, type == shown)
                << game::EnumToString(type) << " while " << game::EnumToString(shown) << " is shown";
        }
    }
}

}  // namespace
}  // namespace stage_test
