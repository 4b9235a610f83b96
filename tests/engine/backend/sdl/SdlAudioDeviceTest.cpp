/*
 * Runs the SDL audio device against real time, first alone with a counting callback, then under a
 * whole AudioEngine that plays and records. Blocks are pulled while the test thread sleeps, so the
 * checks wait for progress or use wide lower bounds instead of exact counts.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/AudioTestSupport.h"
#include "engine/audio/WavDecoder.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// Runs on SDL's dummy driver: it pulls blocks on a timer, with no sound card.
class SdlAudioDeviceTest : public ::testing::Test {
  protected:
    // The final 0 keeps a driver already set in the environment. This has to run before a device
    // is started, since SDL reads the variable when it opens its audio.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 0); }

    // Polls every 2 ms for up to 10 s, so a device that never pulls fails the test instead of
    // hanging it. The last call to `done` decides the result, even when the deadline has just
    // passed.
    template <class Pred>
    static bool WaitFor(Pred done) {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!done() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return done();
    }
};

TEST_F(SdlAudioDeviceTest, PullsBlocksOfTheAskedSizeUntilStopped) {
    struct Counter {
        // Atomic because the callback writes these on the audio thread while the test thread reads
        // them.
        std::atomic<int64_t> frames{0};
        std::atomic<int> largestBlock{0};
    } counter;
    SdlAudioDevice device;
    std::string error;
    const AudioSettings settings;
    // It captures nothing, so it can serve as a plain callback, and its state arrives through
    // `user`. Samples are interleaved stereo, two floats a frame.
    auto render = [](void* user, float* out, int frames) {
        auto* c = static_cast<Counter*>(user);
        for (int i = 0; i < 2 * frames; ++i) out[i] = 0.0f;
        c->frames += frames;
        if (frames > c->largestBlock) c->largestBlock = frames;
    };
    ASSERT_TRUE(device.Start(settings, render, &counter, &error)) << error;
    EXPECT_NE(device.Describe().find("dummy"), std::string::npos) << device.Describe();
    EXPECT_TRUE(WaitFor([&] { return counter.frames >= 4800; }));
    device.Stop();
    // Read only after Stop has returned; a block pulled during the following 30 ms would change
    // the count.
    const int64_t atStop = counter.frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(counter.frames, atStop);
    EXPECT_LE(counter.largestBlock, settings.bufferFrames);
}

TEST_F(SdlAudioDeviceTest, EnginePlaysAndRecordsThroughTheDevice) {
    // Declared before the engine so that it is destroyed after it, and the folder outlives the
    // recording.
    const testing_support::TempFolder folder;
    const std::string path = (folder / "record.wav").string();
    AudioEngine audio(AudioEngine::Mode::Window, {}, std::make_unique<SdlAudioDevice>());
    ASSERT_TRUE(audio.hasDevice());
    const auto start = Clock::now();
    auto now = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };

    audio.BeginFrame(now(), 1.0f);
    ASSERT_TRUE(audio.StartRecording(path));
    // The clip lasts 10 s and loops, so the voice cannot end by itself within the 0.3 s run.
    const AudioVoiceHandle v =
        audio.Play(audiotest::ConstantClip(0.25f, 10 * audiotest::kRate), VoiceOptions().Looping());
    audio.EndFrame();
    while (now() < 0.3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        audio.BeginFrame(now(), 1.0f);
        audio.EndFrame();
    }
    EXPECT_TRUE(audio.IsPlaying(v));
    EXPECT_GT(audio.Time(v), 0.1);
    EXPECT_GT(audio.renderedFrames(), audio.sampleRate() / 10);
    // The file is read straight after this call, so the recording has to be complete on disk when
    // it returns.
    audio.StopRecording();

    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const DecodedAudio wav = DecodeWav(bytes);
    ASSERT_GT(wav.frames(), static_cast<size_t>(audio.sampleRate() / 10));
    EXPECT_EQ(wav.channels, 2);
    EXPECT_NEAR(wav.samples[wav.samples.size() - 1], 0.25f, 1e-3f);  // the voice, through the device
}

}  // namespace
}  // namespace engine
