#include <gtest/gtest.h>

#include "AudioTestWorld.h"
#include "engine/audio/MixRenderer.h"

namespace audio_testing {
namespace {

using engine::GameObject;
using game::SoundID;
using Names = std::vector<std::string>;

class AudioMgrPlaySoundTest : public AudioTestWorld {
  protected:
    void SetUp() override {
        AudioTestWorld::SetUp();
        MakeAudioMgr();
    }
    static bool Playing(const GameObject* o) { return o->GetComponent<engine::AudioSource>()->isPlaying(); }
};

constexpr int kGap = 3;  // frames between two plays: about 0.1 s
constexpr double kGapSeconds = kGap * kDt;

TEST_F(AudioMgrPlaySoundTest, PlaysOfTheSameSoundRestartItsOneInstanceInsteadOfOverlapping) {
    const TestSound& fail = Sound(SoundID::ClickNodeFail);
    auto mix = StartRecording();
    audioMgr->PlaySound(SoundID::ClickNodeFail);
    GameObject* instance = Instance(SoundID::ClickNodeFail);
    EXPECT_TRUE(instance->activeSelf());
    Frames(kGap);
    audioMgr->PlaySound(SoundID::ClickNodeFail, true);
    EXPECT_EQ(audioMgr->RecordedSource(SoundID::ClickNodeFail)->time(), 0.0f);
    Frames(1);
    EXPECT_EQ(Voices(), Names{"clickNodeFail"});
    EXPECT_NEAR(audioMgr->RecordedSource(SoundID::ClickNodeFail)->time(), kDt, 1e-6);
    Run(1.0);
    audio.StopRecording();

    // Never two at once, but for the few milliseconds the first play takes to fade out.
    const double fadeEnd = kGapSeconds + engine::MixRenderer::kVoiceFadeSeconds + 0.001;
    EXPECT_NEAR(std::max(Peak(*mix, 0.0, kGapSeconds), Peak(*mix, fadeEnd, 2.0)), fail.level, kTolerance);
    EXPECT_NEAR(At(*mix, kGapSeconds + fail.seconds - 0.01), fail.level, kTolerance);  // the second play
    EXPECT_EQ(Peak(*mix, kGapSeconds + fail.seconds, 1.0), 0.0f);
    EXPECT_TRUE(instance->activeSelf());  // the instance stays out after its clip has ended
    EXPECT_TRUE(Voices().empty());
}

TEST_F(AudioMgrPlaySoundTest, OverlappingPlaysSoundTogetherOnPooledCopiesThatComeBackAndAreReused) {
    const TestSound& success = Sound(SoundID::ClickNodeSuccess);
    auto mix = StartRecording();
    audioMgr->PlaySound(SoundID::ClickNodeSuccess, false);
    Frames(kGap);
    audioMgr->PlaySound(SoundID::ClickNodeSuccess, false);
    Frames(1);
    EXPECT_EQ(Voices(), (Names{"clickNodeSuccess (1)", "clickNodeSuccess (2)"}));
    GameObject* first = world.Find("clickNodeSuccess (1)");
    GameObject* second = world.Find("clickNodeSuccess (2)");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_TRUE(first->survivesSceneChange());
    EXPECT_FALSE(Instance(SoundID::ClickNodeSuccess)->activeSelf());  // the template instance stays in

    // Each copy goes back once its own clip has ended.
    Run(success.seconds - (kGap + 2) * kDt);
    EXPECT_TRUE(first->activeSelf() && second->activeSelf());
    Frames(2);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(second->activeSelf() && Playing(second));
    Frames(kGap);
    EXPECT_FALSE(second->activeSelf());
    audio.StopRecording();
    EXPECT_NEAR(At(*mix, kGapSeconds + 0.1), 2 * success.level, kTolerance);
    EXPECT_NEAR(At(*mix, success.seconds + 0.01), success.level, kTolerance);

    // The last one given back is the next one out; no third copy is made.
    audioMgr->PlaySound(SoundID::ClickNodeSuccess, false);
    EXPECT_TRUE(second->activeSelf());
    EXPECT_FALSE(first->activeSelf());
    Frames(1);
    EXPECT_EQ(Voices(), Names{"clickNodeSuccess (2)"});
    EXPECT_EQ(world.Find("clickNodeSuccess (3)"), nullptr);
}

// Audio is not slowed by the time scale, so neither is the give-back: a paused game does not keep
// copies out, a fast one does not cut them short.
TEST_F(AudioMgrPlaySoundTest, CopiesComeBackWhenTheirClipEndsWhateverTheTimeScale) {
    const TestSound& success = Sound(SoundID::ClickNodeSuccess);
    const int clipFrames = static_cast<int>(success.seconds * kFramesPerSecond);
    for (float timeScale : {0.0f, 0.5f, 1.0f, 3.0f}) {
        SCOPED_TRACE(testing::Message() << "time scale " << timeScale);
        world.SetTimeScale(timeScale);
        audioMgr->PlaySound(SoundID::ClickNodeSuccess, false);
        GameObject* copy = world.Find("clickNodeSuccess (1)");
        ASSERT_NE(copy, nullptr);
        Frames(clipFrames - 1);
        EXPECT_TRUE(copy->activeSelf());
        EXPECT_TRUE(Playing(copy));
        Frames(2);
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_TRUE(Voices().empty());
    }
    EXPECT_EQ(world.Find("clickNodeSuccess (2)"), nullptr);  // the one copy served every play
}

TEST_F(AudioMgrPlaySoundTest, StopSoundStopsTheInstanceOnlyAndTheNextPlayStartsFromTheBeginning) {
    audioMgr->PlaySound(SoundID::BackgroundMusicHome);
    audioMgr->PlaySound(SoundID::ClickNodeSuccess, false);
    audioMgr->PlaySound(SoundID::ClickNodeSuccess);  // the instance itself, beside its copy
    Run(0.25);
    audioMgr->StopSound(SoundID::BackgroundMusicHome);
    audioMgr->StopSound(SoundID::ClickNodeSuccess);
    audioMgr->StopSound(SoundID::ClickButton);  // never played: nothing happens
    Frames(1);
    engine::AudioSource* music = audioMgr->RecordedSource(SoundID::BackgroundMusicHome);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(Instance(SoundID::BackgroundMusicHome)->activeSelf());
    EXPECT_TRUE(Instance(SoundID::ClickNodeSuccess)->activeSelf());
    EXPECT_EQ(Voices(), Names{"clickNodeSuccess (1)"});  // copies play out

    audioMgr->PlaySound(SoundID::BackgroundMusicHome);
    EXPECT_EQ(music->time(), 0.0f);
    Frames(2);
    EXPECT_NEAR(music->time(), 2 * kDt, 1e-6);
}

TEST_F(AudioMgrPlaySoundTest, MusicLoopsByItsTemplateWhileInterfaceSoundsEnd) {
    const TestSound& music = Sound(SoundID::BackgroundMusicHome);
    audioMgr->PlaySound(SoundID::BackgroundMusicHome);
    audioMgr->PlaySound(SoundID::ClickButton);
    Run(2 * music.seconds + 0.5);
    EXPECT_TRUE(audioMgr->RecordedSource(SoundID::BackgroundMusicHome)->isPlaying());
    EXPECT_NEAR(audioMgr->RecordedSource(SoundID::BackgroundMusicHome)->time(), 0.5, 1e-6);
    EXPECT_FALSE(audioMgr->RecordedSource(SoundID::ClickButton)->isPlaying());
    const std::vector<float> mix = Record(4);
    EXPECT_NEAR(mix.front(), music.level, kTolerance);
    EXPECT_NEAR(mix.back(), music.level, kTolerance);
}

}  // namespace
}  // namespace audio_testing
