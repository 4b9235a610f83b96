// The game in the background, as on a phone: silent and still, and back in step on return, also
// when a full-screen ad's own pause overlaps the background in either order.
#include <gtest/gtest.h>

#include "StageWorld.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "game/ads/FullScreenAdPause.h"

namespace stage_test {
namespace {

class BackgroundPause : public StageWorld {
  protected:
    bool AudioPaused() { return runtime->audio()->paused(); }
};

TEST_F(BackgroundPause, TheGameIsSilentAndStillInTheBackgroundAndResumesInStep) {
    enum class Ad { None, BeganBefore, BeganDuring };
    struct Case {
        const char* name;
        Ad ad;
    } cases[] = {
        {"background alone", Ad::None},
        {"a full-screen ad closes after the return", Ad::BeganBefore},
        {"an ad shown on the return", Ad::BeganDuring},
    };
    EnterBasic(game::BeatMode::Wedding);
    game::SlotBeatController& s = slot(0);
    s.ApplyBeat("w_3", false);  // cycle 4: 1.88 s, longer than the waits below
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Advance(0.3);
        game::FullScreenAdPause ad;
        if (c.ad == Ad::BeganBefore) ad.Begin();
        const double time = now();
        const float clip = s.soundBeat->time();
        // No app-open ad on this return: the case decides which ad overlaps the background.
        game::GeneralVariables::causeLeaveGame = game::CauseLeaveGame::RateGame;
        runtime->SetForeground(false);
        EXPECT_TRUE(AudioPaused());
        Advance(2.0);
        EXPECT_EQ(now(), time);
        EXPECT_FLOAT_EQ(s.soundBeat->time(), clip);
        if (c.ad == Ad::BeganDuring) ad.Begin();
        runtime->SetForeground(true);
        Frames(1);
        if (c.ad != Ad::None) {
            // Still under the ad: the game wakes only when it closes.
            EXPECT_TRUE(AudioPaused());
            EXPECT_EQ(now(), time);
            ad.End();
        }
        EXPECT_FALSE(AudioPaused());
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        Frames(1);
        // Clock and clip carry on together from where they stood.
        EXPECT_GT(now() - time, 0.0);
        EXPECT_LE(now() - time, 2 * kFrame + 1e-9);
        EXPECT_NEAR(s.soundBeat->time() - clip, now() - time, 1e-3);
    }
}

}  // namespace
}  // namespace stage_test
