/*
 * Checks what building an AudioMgr does before and just after the first play: an inactive instance
 * is made for each sound, and the stored switches are written to the mixer's exposed levels.
 * Preferences and mixer levels have to be set before MakeAudioMgr, because construction is what
 * applies them. The last test records the mix to show that the off level holds in the sound
 * itself.
 */
#include <gtest/gtest.h>

#include "AudioTestWorld.h"
#include "game/core/EnumText.h"

namespace audio_testing {
namespace {

using game::PrefsMgr;
using game::SoundID;

class AudioMgrConstructionTest : public AudioTestWorld {};

TEST_F(AudioMgrConstructionTest, KeepsOneSilentInactiveInstancePerSoundThatSurvivesSceneChanges) {
    WriteText("Scenes/Other.json", R"({"name": "Other", "children": [{"name": "stage"}]})");
    game::AudioMgr& mgr = MakeAudioMgr();
    EXPECT_EQ(mgr.IDMixer_music, "MusicVolume");
    EXPECT_EQ(mgr.IDMixer_sound, "SoundVolume");
    // MakeAudioMgr passes nullptr to the constructor, yet the manager ends up on the current
    // engine's mixer.
    EXPECT_EQ(mgr.mainMixed, &audio.mixer());
    EXPECT_EQ(mgr.dictAudiosource.size(), std::size(kSounds));

    world.LoadScene("Scenes/Other");
    Frames(2);
    // Proves that the other scene really loaded; otherwise the survival checks below could pass
    // without a scene change.
    ASSERT_NE(world.Find("stage"), nullptr);
    for (const TestSound& s : kSounds) {
        SCOPED_TRACE(game::EnumToString(s.id));
        engine::AudioSource* source = mgr.RecordedSource(s.id);
        ASSERT_NE(source, nullptr);
        engine::GameObject* instance = source->gameObject();
        EXPECT_EQ(instance->name(), s.name);
        EXPECT_EQ(instance->parent(), nullptr);
        EXPECT_FALSE(instance->activeSelf());
        EXPECT_TRUE(instance->survivesSceneChange());
        ASSERT_NE(source->clip, nullptr);
        EXPECT_EQ(source->clip->name(), s.clip);
        EXPECT_EQ(source->loop, s.loop);
        EXPECT_EQ(source->outputAudioMixerGroup, s.group);
        EXPECT_FALSE(source->isPlaying());
    }
    EXPECT_TRUE(Voices().empty());
}

TEST_F(AudioMgrConstructionTest, PutsTheStoredSwitchesOnTheMixer) {
    const struct {
        bool music, sound;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << ", sound " << c.sound);
        PrefsMgr::SetIsMusicOn(c.music);
        PrefsMgr::SetIsSoundOn(c.sound);
        // Away from both switch levels, so only construction can bring them back.
        audio.mixer().SetFloat("MusicVolume", -20.0f);
        audio.mixer().SetFloat("SoundVolume", -20.0f);
        // From the second case on, the new manager is built while the previous one still exists,
        // and the assignment then destroys the old one. The levels are read after both steps.
        MakeAudioMgr();
        EXPECT_EQ(Level("MusicVolume"), c.music ? 0.0f : -90.0f);
        EXPECT_EQ(Level("SoundVolume"), c.sound ? 0.0f : -90.0f);
    }
}

TEST_F(AudioMgrConstructionTest, FreshInstallHasBothSwitchesOn) {
    // No preference is written in this test, so the expected 0 dB comes from the defaults.
    audio.mixer().SetFloat("MusicVolume", -20.0f);
    audio.mixer().SetFloat("SoundVolume", -20.0f);
    MakeAudioMgr();
    EXPECT_EQ(Level("MusicVolume"), 0.0f);
    EXPECT_EQ(Level("SoundVolume"), 0.0f);
}

TEST_F(AudioMgrConstructionTest, MusicSwitchedOffInAnEarlierRunIsSilentFromTheFirstFrame) {
    PrefsMgr::SetIsMusicOn(false);
    MakeAudioMgr();
    Frames(1);
    auto mix = StartRecording();
    audioMgr->PlaySound(SoundID::BackgroundMusicHome);
    audioMgr->PlaySound(SoundID::ClickNodeFail);
    Frames(2 * kFramesPerSecond);
    audio.StopRecording();

    EXPECT_TRUE(audioMgr->RecordedSource(SoundID::BackgroundMusicHome)->isPlaying());
    const float fail = Sound(SoundID::ClickNodeFail).level;
    // If the music leaked through, the peak would be 0.2 + 0.05 = 0.25 instead of 0.05.
    EXPECT_NEAR(Peak(*mix, 0.0, 0.5), fail, kTolerance);  // the sound switch is still on
    EXPECT_NEAR(At(*mix, 0.25), fail, kTolerance);
    // The fail clip ends at 0.5 s, so from there only the looping music could be heard.
    EXPECT_EQ(Peak(*mix, 0.5, 2.0), 0.0f);
}

}  // namespace
}  // namespace audio_testing
