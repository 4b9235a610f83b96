/*
 * Tests the AudioSource component inside a real World, with a headless AudioEngine run from the
 * world's own frame stages. A step opens the audio frame in PreUpdate and closes it in PostFrame,
 * so playback moves on only when the test steps the world. Results are read from the source
 * itself, from the engine's snapshot of live voices, or from the recorded mix.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using audiotest::ConstantClip;
using audiotest::kRate;

constexpr double kDt = 0.02;  // 960 samples

// A World whose frame drives a headless AudioEngine, hooked up the way the application does it.
class AudioSourceTest : public ::testing::Test {
  protected:
    AudioSourceTest() {
        world.MakeCurrent();
        world.AddSystem(FrameStage::PreUpdate,
                        [this](World& w) { audio.BeginFrame(w.clock().realtime, w.clock().timeScale); });
        world.AddSystem(FrameStage::PostFrame, [this](World&) { audio.EndFrame(); });
        singer = world.CreateGameObject("slot0");
        source = singer->AddComponent<AudioSource>();
        // Ten seconds is far longer than the tests step, so a voice that stops was stopped and did
        // not run out.
        source->clip = ConstantClip(0.2f, 10 * kRate, "Beats/kick");
        source->outputAudioMixerGroup = "SFX";
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(kDt);
    }

    // Declared before world so that it is destroyed after it: the world's systems and components
    // use the engine.
    AudioEngine audio{AudioEngine::Mode::Headless};
    World world;
    // Both pointers refer to objects owned by the world; the fixture does not free them.
    GameObject* singer = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlaysPausesAndSeeksThroughTheEngine) {
    world.Step(kDt);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    Steps(5);
    // Five steps of 0.02 s put the position at 0.1 s.
    EXPECT_NEAR(source->time(), 5 * kDt, 1e-6);

    source->Pause();
    Steps(3);
    EXPECT_FALSE(source->isPlaying());
    // The three paused steps add nothing, so the position is still 0.1 s.
    EXPECT_NEAR(source->time(), 5 * kDt, 1e-6);
    source->UnPause();
    source->SetTime(2.0f);
    Steps(1);
    // The seek takes effect on the live voice, and the one step after it adds 0.02 s, giving 2.02
    // s.
    EXPECT_NEAR(source->time(), 2.0 + kDt, 1e-6);
    EXPECT_FLOAT_EQ(source->clipLength(), 10.0f);

    const nlohmann::json snap = audio.Snapshot();
    ASSERT_EQ(snap.size(), 1u);
    EXPECT_EQ(snap[0]["name"], "slot0");
    EXPECT_EQ(snap[0]["clip"], "Beats/kick");
    EXPECT_EQ(snap[0]["group"], "SFX");

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // Stop rewinds to the start, where Pause kept the position.
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, TimeSetBeforePlayIsWherePlayStarts) {
    source->SetTime(1.5f);
    // No voice exists yet, so the source itself has to remember the position until Play.
    EXPECT_EQ(source->time(), 1.5f);
    world.Step(kDt);
    source->Play();
    EXPECT_FLOAT_EQ(source->time(), 1.5f);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheObjectStopsIt) {
    world.Step(kDt);
    source->Play();
    source->PlayOneShot(ConstantClip(0.1f, kRate, "Sounds/pop"));
    Steps(1);
    singer->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    // The snapshot must be empty with no step in between, and that covers the one-shot as well as
    // the main voice.
    EXPECT_TRUE(audio.Snapshot().empty());

    singer->SetActive(true);
    source->Play();
    world.Destroy(singer);
    // Destruction is checked after a step, which gives the world a frame to carry it out.
    Steps(1);
    EXPECT_TRUE(audio.Snapshot().empty());
}

TEST_F(AudioSourceTest, FieldChangesReachThePlayingVoiceWithinTheFrame) {
    std::vector<float> mix;
    // The sink appends to mix through a pointer, so mix has to outlive the recording.
    audio.StartRecording(std::make_unique<audiotest::MemorySink>(&mix));
    world.Step(kDt);
    source->Play();
    Steps(1);
    source->volume = 0.5f;
    source->outputAudioMixerGroup = "Music";
    audio.mixer().SetFloat("SoundVolume", -90.0f);  // the old group goes silent: only Music is heard
    Steps(2);
    audio.StopRecording();
    // The last sample is 0.2 * 0.5 = 0.1 at Music's unity gain. Had the voice stayed on SFX it
    // would be 0, and with the old volume 0.2.
    EXPECT_NEAR(mix.back(), 0.1f, 1.0f / 32768);  // half the clip's 16-bit level
}

TEST_F(AudioSourceTest, InstantiatedCopyKeepsTheFieldsButNotTheVoice) {
    world.Step(kDt);
    source->loop = true;
    source->Play();
    GameObject* copy = world.Instantiate(*singer);
    auto* copied = copy->GetComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->clip, source->clip);
    EXPECT_TRUE(copied->loop);
    EXPECT_EQ(copied->outputAudioMixerGroup, "SFX");
    // The copy is made while the original plays, so this shows that the playing state is not
    // copied along with the fields.
    EXPECT_FALSE(copied->isPlaying());
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
    GameObject* music = world.CreateGameObject("bgmusic");
    // Made inactive before the component is added, so the clip and playOnAwake are in place by the
    // time it is first enabled.
    music->SetActive(false);
    auto* bg = music->AddComponent<AudioSource>();
    bg->clip = source->clip;
    bg->playOnAwake = true;
    world.Step(kDt);
    EXPECT_FALSE(bg->isPlaying());
    music->SetActive(true);
    // Playback begins inside SetActive, without waiting for the next step.
    EXPECT_TRUE(bg->isPlaying());
}

}  // namespace
}  // namespace engine
