/*
 * Flips the music and sound switches on a live manager and checks the exposed mixer levels, the
 * recorded mix and the voices. A switch changes the level of a group and leaves its voices
 * running, so playback time goes on while nothing is heard. Since the clips have constant,
 * distinct levels, the sum in a recording tells which groups are audible.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AudioTestWorld.h"

namespace audio_testing {
namespace {

using game::SoundID;

class AudioMgrSwitchesTest : public AudioTestWorld {};

constexpr double kRamp = 0.01;  // the mixer glides to a new level over a few milliseconds

TEST_F(AudioMgrSwitchesTest, EachSwitchSetsOnlyItsOwnExposedLevel) {
    const struct {
        const char* name;
        std::function<void(game::AudioMgr&, bool)> set;
        const char* level;
        const char* other;
    } switches[] = {
        {"MusicOn", &game::AudioMgr::SetMusicOn, "MusicVolume", "SoundVolume"},
        {"SoundOn", &game::AudioMgr::SetSoundOn, "SoundVolume", "MusicVolume"},
    };
    game::AudioMgr& mgr = MakeAudioMgr();
    for (const auto& s : switches) {
        SCOPED_TRACE(s.name);
        // Repeated values check that setting the same state twice is harmless. The list must end
        // with true, because the next switch expects this one's level to be at 0 dB.
        for (bool on : {false, false, true, false, true, true}) {
            s.set(mgr, on);
            EXPECT_EQ(Level(s.level), on ? 0.0f : -90.0f);
            EXPECT_EQ(Level(s.other), 0.0f);
        }
    }
}

TEST_F(AudioMgrSwitchesTest, MusicOffKeepsItRunningInaudiblyAndOnBringsItBackWhereItIs) {
    const float music = Sound(SoundID::BackgroundMusicHome).level;
    MakeAudioMgr();
    audioMgr->PlaySound(SoundID::BackgroundMusicHome);
    engine::AudioSource* source = audioMgr->RecordedSource(SoundID::BackgroundMusicHome);
    Run(0.25);

    audioMgr->SetMusicOn(false);
    std::vector<float> off = Record(8);  // 0.25 s
    EXPECT_TRUE(source->isPlaying());
    // 0.25 s played before the switch plus 8 frames of 1/32 s after it.
    EXPECT_NEAR(source->time(), 0.5, 1e-6);
    // Silence has to be exact: a plain -90 dB gain would still leave about 0.000006 of the 0.2
    // music level.
    EXPECT_EQ(Peak(off, kRamp, 0.25), 0.0f);

    audioMgr->SetMusicOn(true);
    std::vector<float> on = Record(8);
    EXPECT_NEAR(source->time(), 0.75, 1e-6);  // not restarted
    EXPECT_NEAR(At(on, kRamp), music, kTolerance);
    EXPECT_NEAR(At(on, 0.24), music, kTolerance);
    EXPECT_EQ(Voices(), std::vector<std::string>{"bgmusic"});
}

TEST_F(AudioMgrSwitchesTest, SoundOffSilencesInterfaceSoundsButNotTheMusic) {
    const float music = Sound(SoundID::BackgroundMusicHome).level;
    const float success = Sound(SoundID::ClickNodeSuccess).level;
    MakeAudioMgr();
    audioMgr->PlaySound(SoundID::BackgroundMusicHome);
    audioMgr->PlaySound(SoundID::ClickNodeSuccess, false);
    audioMgr->PlaySound(SoundID::ClickNodeFail);
    Frames(1);
    // All three add up to 0.2 + 0.1 + 0.05 = 0.35.
    EXPECT_NEAR(Record(1).back(), music + success + Sound(SoundID::ClickNodeFail).level, kTolerance);

    audioMgr->SetSoundOn(false);
    std::vector<float> mix = Record(4);
    EXPECT_NEAR(At(mix, kRamp), music, kTolerance);
    EXPECT_NEAR(mix.back(), music, kTolerance);
    // Six frames have run since the plays, and the two 0.5 s interface clips last 16, so neither
    // has ended yet.
    EXPECT_EQ(Voices().size(), 3u);  // muted, still playing
}

}  // namespace
}  // namespace audio_testing
