/*
 * Drives the audio engine by exact sample counts, without real time, and compares reported voice
 * positions and recorded output with values worked out by hand. Commands are issued inside the
 * callback given to rig.Samples, within an engine frame, and take effect on that frame's sample;
 * later frames then move the voices on. The tests cover pausing, seeking, groups, voice and clip
 * lifetime, starts placed back for lateness, recording to WAV and running without a device.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "AudioTestSupport.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/FiringContext.h"
#include "engine/core/Log.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using audiotest::ConstantClip;
using audiotest::HeadlessRig;
using audiotest::kRate;
using audiotest::RampClip;

// At 48000 samples a second, 48000 / 60 = 800.
constexpr int64_t kFrame = 800;  // one 60 fps frame of samples
constexpr double kFrameSeconds = 800.0 / kRate;

// Owns a fresh engine for each test and a ten-second clip that does not run out while a test is
// going on.
class AudioEngineTest : public ::testing::Test {
  protected:
    // Lets n frames pass without issuing any command.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rig.Samples(kFrame);
    }
    double Time(AudioVoiceHandle v) const { return rig.engine.Time(v); }

    HeadlessRig rig;
    // Refers into rig, so rig has to stay declared above it.
    AudioEngine& audio = rig.engine;
    AudioClipPtr longClip = ConstantClip(0.25f, 10 * kRate, "Music/song");
};

TEST_F(AudioEngineTest, PositionFollowsPlayPauseUnpauseAndSeek) {
    AudioVoiceHandle v;
    rig.Samples(kFrame, [&] { v = audio.Play(longClip); });
    EXPECT_EQ(Time(v), 0.0);  // started on this frame's sample
    Frames(3);
    EXPECT_DOUBLE_EQ(Time(v), 3 * kFrameSeconds);

    rig.Samples(kFrame, [&] { audio.Pause(v); });
    Frames(5);
    // Three frames had passed before the pausing frame, and that frame's own 800 samples still
    // count.
    EXPECT_DOUBLE_EQ(Time(v), 4 * kFrameSeconds);  // held from the frame it paused on
    // A paused voice is alive but not playing; it keeps its slot and can be resumed.
    EXPECT_TRUE(audio.IsAlive(v));
    EXPECT_FALSE(audio.IsPlaying(v));
    EXPECT_TRUE(audio.IsPaused(v));

    rig.Samples(kFrame, [&] { audio.UnPause(v); });
    Frames(2);
    // The resuming frame itself adds nothing, because the voice was held right up to its sample.
    // Only the two frames after it count: 4 + 2.
    EXPECT_DOUBLE_EQ(Time(v), 6 * kFrameSeconds);
    EXPECT_TRUE(audio.IsPlaying(v));

    rig.Samples(kFrame, [&] { audio.SetTime(v, 7.5); });
    EXPECT_DOUBLE_EQ(Time(v), 7.5);
    Frames(1);
    EXPECT_DOUBLE_EQ(Time(v), 7.5 + kFrameSeconds);
}

TEST_F(AudioEngineTest, RecordedSamplesMatchTheReportedPositions) {
    // A ramp tells, sample by sample, which clip frame is sounding.
    const auto ramp = RampClip(kRate);
    AudioVoiceHandle v;
    rig.Record();
    rig.Samples(kFrame, [&] { v = audio.Play(ramp); });
    Frames(2);
    rig.Samples(kFrame, [&] { audio.Pause(v); });
    Frames(2);
    rig.Samples(kFrame, [&] { audio.UnPause(v); });
    rig.Samples(kFrame, [&] { audio.SetTime(v, 0.5); });
    Frames(1);
    audio.StopRecording();

    // The recording starts at timeline sample 0 and each frame moves the timeline 800 samples:
    // play at 800, pause at 3200, resume at 5600, seek at 6400. Pause and resume glide over a few
    // milliseconds, without losing the place.
    const int fade = static_cast<int>(MixRenderer::kVoiceFadeSeconds * kRate);
    // Turns the stereo pair at output sample n back into a clip frame number. This works only at
    // full gain, which is why the checks after pause and resume wait until the fade is over.
    auto clipFrameAt = [&](int64_t n) { return audiotest::RampFrame(rig.mix[2 * n], rig.mix[2 * n + 1]); };
    EXPECT_EQ(rig.mix[2 * (kFrame - 1)], 0.0f);
    EXPECT_EQ(clipFrameAt(kFrame), 0);
    // Output sample 3199 is the last one before the pause; the clip began at 800, so it sounds
    // frame 2399.
    EXPECT_EQ(clipFrameAt(3 * kFrame + 799), 3 * kFrame - 1);  // paused at 3 frames in...
    EXPECT_LT(rig.mix[2 * (4 * kFrame + fade / 2)], rig.mix[2 * (4 * kFrame - 1)]);  // ...fading...
    EXPECT_EQ(rig.mix[2 * (4 * kFrame + fade)], 0.0f);  // ...silent while paused...
    EXPECT_EQ(rig.mix[2 * (7 * kFrame - 1)], 0.0f);
    // The position stands at clip frame 2400 while paused, and the fade-out does not advance it.
    // During the fade-in it does advance, so after fade samples the clip is at 2400 + fade.
    EXPECT_EQ(clipFrameAt(7 * kFrame + fade), 3 * kFrame + fade);  // ...and resumes where it was
    EXPECT_EQ(clipFrameAt(8 * kFrame - 1), 4 * kFrame - 1);
    // 0.5 s into a clip at kRate is frame 24000, heard from the very sample of the seeking frame.
    EXPECT_EQ(clipFrameAt(8 * kFrame), kRate / 2);  // the seek lands on its frame's sample
}

// A group turned down to silence must not stop or hold its voices, so the music is found further
// on when the volume returns.
TEST_F(AudioEngineTest, SilencedGroupKeepsItsSourcesRunning) {
    AudioVoiceHandle music, sfx;
    rig.Record();
    rig.Samples(kFrame, [&] {
        music = audio.Play(longClip, VoiceOptions().OnGroup("Music").Looping());
        sfx = audio.Play(ConstantClip(0.125f, 10 * kRate, "Sounds/tick"), VoiceOptions().OnGroup("SFX"));
        audio.mixer().SetFloat("MusicVolume", -90.0f);
    });
    Frames(10);
    EXPECT_DOUBLE_EQ(Time(music), 10 * kFrameSeconds);
    EXPECT_TRUE(audio.IsPlaying(music));
    // After the 5 ms glide only the SFX source is heard, exactly.
    for (size_t n = 2 * kFrame; n < rig.mix.size() / 2; ++n) ASSERT_EQ(rig.mix[2 * n], 0.125f) << n;

    rig.Samples(kFrame, [&] { audio.mixer().SetFloat("MusicVolume", 0.0f); });
    Frames(1);
    // Both voices at full level: 0.25 + 0.125.
    EXPECT_FLOAT_EQ(rig.mix.back(), 0.375f);
    EXPECT_DOUBLE_EQ(Time(music), 12 * kFrameSeconds);
}

// The engine-wide pause is separate from a voice's own pause: positions stop, yet each voice keeps
// its own playing state and goes on by itself once the engine resumes.
TEST_F(AudioEngineTest, GlobalPauseFreezesEverySource) {
    AudioVoiceHandle a, b;
    rig.Samples(kFrame, [&] {
        a = audio.Play(longClip, VoiceOptions().Looping());
        b = audio.Play(RampClip(kRate), VoiceOptions().OnGroup("SFX"));
    });
    Frames(2);
    rig.Record();
    rig.Samples(kFrame, [&] { audio.SetPaused(true); });
    const double heldA = Time(a), heldB = Time(b);
    Frames(20);
    EXPECT_EQ(Time(a), heldA);
    EXPECT_EQ(Time(b), heldB);
    EXPECT_TRUE(audio.IsPlaying(a));  // paused globally, not by the source
    EXPECT_TRUE(audio.paused());
    // Counts single values in the interleaved mix, so 2 * kFrame skips the 800 stereo frames that
    // lead up to the pause.
    const size_t pausedFrom = 2 * kFrame;  // recording started on the pausing frame
    for (size_t n = pausedFrom; n < rig.mix.size(); ++n) ASSERT_EQ(rig.mix[n], 0.0f);

    // A voice started while paused waits too.
    AudioVoiceHandle c;
    rig.Samples(kFrame, [&] { c = audio.Play(longClip); });
    Frames(3);
    EXPECT_EQ(Time(c), 0.0);

    rig.Samples(kFrame, [&] { audio.SetPaused(false); });
    Frames(1);
    EXPECT_DOUBLE_EQ(Time(a), heldA + kFrameSeconds);
    EXPECT_DOUBLE_EQ(Time(b), heldB + kFrameSeconds);
    // Its clip begins on the sample where the engine resumes, so after one more frame it is one
    // frame in and none of the paused time counts.
    EXPECT_DOUBLE_EQ(Time(c), kFrameSeconds);
}

TEST_F(AudioEngineTest, TimeScaleDoesNotSlowPlayback) {
    AudioVoiceHandle v;
    // Slows game time to a quarter; the four frames of 800 samples must still count in full.
    rig.timeScale = 0.25f;
    rig.Samples(kFrame, [&] { v = audio.Play(longClip); });
    Frames(4);
    EXPECT_DOUBLE_EQ(Time(v), 4 * kFrameSeconds);
}

TEST_F(AudioEngineTest, ClipIsHeldUntilTheAudioThreadLetsGoOfIt) {
    // Observes the clip without keeping it alive, so it expires once the engine has dropped its
    // last reference.
    std::weak_ptr<const AudioClip> watch;
    AudioVoiceHandle v;
    {
        // The clip is two frames long, and the inner block drops the test's own reference right
        // after Play.
        auto clip = ConstantClip(0.1f, 2 * kFrame, "Sounds/short");
        watch = clip;
        rig.Samples(kFrame, [&] { v = audio.Play(clip); });
    }
    Frames(1);
    EXPECT_FALSE(watch.expired());  // still sounding, nobody else holds it
    EXPECT_TRUE(audio.IsPlaying(v));
    Frames(1);
    EXPECT_FALSE(audio.IsPlaying(v));  // reached its end on this frame's sample
    // The end is reported one frame before the clip is released, so the release is checked only
    // after this extra frame.
    Frames(1);
    EXPECT_TRUE(watch.expired());
    // A handle whose voice is gone reads as position 0 instead of failing.
    EXPECT_EQ(audio.Time(v), 0.0);
}

TEST_F(AudioEngineTest, StoppedHandleStaysInertAfterItsSlotIsReused) {
    AudioSettings one;
    // With a single slot, the next voice has to reuse the one just freed.
    one.maxVoices = 1;
    HeadlessRig small(one);
    AudioVoiceHandle first, second, third;
    small.Samples(kFrame, [&] { first = small.engine.Play(longClip); });
    small.Samples(kFrame, [&] { small.engine.Stop(first); });
    // A stopped voice keeps its slot while it fades. The fade takes a few milliseconds, well under
    // the 800 samples that pass here.
    small.Samples(kFrame);  // its fade out ends and the slot comes back
    small.Samples(kFrame, [&] { second = small.engine.Play(longClip); });
    ASSERT_TRUE(second);
    // The slots are equal, so a handle must carry something more than the slot for the old one to
    // be told from the new.
    EXPECT_EQ(second.slot, first.slot);
    small.Samples(kFrame, [&] { small.engine.Stop(first); });  // must not touch the new voice
    EXPECT_TRUE(small.engine.IsPlaying(second));

    log::Capture logs;
    small.Samples(kFrame, [&] { third = small.engine.Play(longClip); });
    // With no slot free, Play returns an empty handle and logs; it does not cut off the voice that
    // is sounding.
    EXPECT_FALSE(third);
    EXPECT_TRUE(logs.Contains("AUDIO: all 1 voices are busy; 'Music/song' not played"));
}

TEST_F(AudioEngineTest, RefusesClipsItCannotPlay) {
    log::Capture logs;
    // 200 interleaved values, which is 100 stereo frames. The engine does not resample, so a clip
    // must already be at its rate when it is played.
    const auto wrongRate = AudioClip::FromStereo("Sounds/cd", 44100, std::vector<float>(200, 0.1f));
    EXPECT_FALSE(audio.Play(wrongRate));
    // Without a clip to name, the message uses the name given in the voice options.
    EXPECT_FALSE(audio.Play(nullptr, VoiceOptions().Named("slot")));
    EXPECT_TRUE(logs.Contains("AUDIO: clip 'Sounds/cd' is at 44100 Hz but the mixer runs at 48000 Hz"));
    EXPECT_TRUE(logs.Contains("AUDIO: Play on 'slot' ignored: no clip"));
}

TEST_F(AudioEngineTest, SnapshotListsLiveVoicesOldestFirst) {
    AudioVoiceHandle paused;
    rig.Samples(kFrame, [&] {
        audio.Play(longClip, VoiceOptions().Named("bgmusic").OnGroup("Music").Looping());
        paused = audio.Play(ConstantClip(0.1f, kRate, "Sounds/kick"),
                            VoiceOptions().Named("slot0").OnGroup("SFX"));
        // Only 10 samples long, so it has ended before the snapshot and must be missing from it.
        audio.Play(ConstantClip(0.1f, 10, "Sounds/blip"), VoiceOptions().Named("gone"));
    });
    rig.Samples(kFrame, [&] { audio.Pause(paused); });
    Frames(2);

    // The music has run for three frames, 3 / 60 = 0.05 s. The second voice was paused one frame
    // after its start and stays at 1 / 60.
    const nlohmann::json expected = nlohmann::json::parse(R"([
        {"name": "bgmusic", "clip": "Music/song", "group": "Music", "playing": true, "time": 0.05},
        {"name": "slot0", "clip": "Sounds/kick", "group": "SFX", "playing": false, "time": 0.016666666666666666}])");
    const nlohmann::json snap = audio.Snapshot();
    ASSERT_EQ(snap.size(), 2u) << snap.dump();
    EXPECT_EQ(audio.liveVoiceCount(), 2);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(snap[i].dump());
        for (const char* key : {"name", "clip", "group", "playing"})
            EXPECT_EQ(snap[i][key], expected[i][key]);
        // Times are floating point, so they are compared with a tolerance and not as JSON values.
        EXPECT_NEAR(snap[i]["time"].get<double>(), expected[i]["time"].get<double>(), 1e-12);
    }
}

TEST_F(AudioEngineTest, StartFromAFiringIsPlacedBackByItsLateness) {
    // Three voices started by firings 4 ms late on game time at time scale 0.5, 4 ms late on real
    // time, and from no firing.
    rig.timeScale = 0.5f;
    AudioVoiceHandle game, real, plain;
    rig.Samples(kFrame);
    rig.Samples(kFrame, [&] {
        // The first value is the lateness in seconds, the second tells whether it is real time
        // (true) or game time (false).
        FiringContext gameLate{0.004, false};
        {
            // The context applies until the end of this block, so the third Play runs outside any
            // firing.
            FiringContext::Scope s(gameLate);
            game = audio.Play(longClip);
        }
        FiringContext realLate{0.004, true};
        {
            FiringContext::Scope s(realLate);
            real = audio.Play(longClip);
        }
        plain = audio.Play(longClip);
    });
    // Game time is divided by the time scale, 0.004 / 0.5. The voice is then 384 samples into its
    // clip on the sample where it was issued, as if it had started on time.
    EXPECT_DOUBLE_EQ(Time(game), 0.008);  // 4 ms of game time at 0.5 is 8 ms of real time
    EXPECT_DOUBLE_EQ(Time(real), 0.004);
    EXPECT_EQ(Time(plain), 0.0);
}

// A start time given in the options replaces the lateness of the firing around it; the two are not
// added.
TEST_F(AudioEngineTest, AScheduledStartIsPlacedBackByItsOwnLatenessWhateverTheFiring) {
    // At time scale 0.5, inside a game-time firing 4 ms late and outside any firing.
    struct Case {
        const char* what;
        bool inFiring;
        ScheduledStart at;
        // Inside the firing alone, a voice would begin 0.008 s in, so 0.002 and 0.0 show that the
        // option wins. An explicit zero therefore differs from giving no start time.
        double time;  // into the clip at the frame's sample
    } cases[] = {
        {"2 ms of real time, in the firing", true, {0.002, true}, 0.002},
        {"now, in the firing: not moved", true, {0.0, false}, 0.0},
        {"4 ms of game time, outside any firing", false, {0.004, false}, 0.008},
    };
    rig.timeScale = 0.5f;
    rig.Samples(kFrame);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioVoiceHandle voice;
        rig.Samples(kFrame, [&] {
            const FiringContext late{0.004, false};
            // Lets the scope be opened in some cases only. It is declared after late, so it is
            // closed before late is destroyed.
            std::optional<FiringContext::Scope> scope;
            if (c.inFiring) scope.emplace(late);
            voice = audio.Play(longClip, VoiceOptions().At(c.at));
        });
        EXPECT_NEAR(Time(voice), c.time, 1e-12);
        audio.Stop(voice);
    }
}

TEST(AudioEngineRecording, WritesTheMixAsSixteenBitStereoWav) {
    // Declared before the rig, so the folder outlives the engine that writes into it.
    const testing_support::TempFolder folder;
    const std::string path = (folder / "record.wav").string();
    HeadlessRig rig;
    const auto clip = ConstantClip(0.5f, kRate, "Sounds/half");
    rig.engine.StartRecording(path);
    // The voice starts 100 samples into the recording, and 0.5 * 0.5 gives a level of 0.25.
    rig.Samples(100, [&] { rig.engine.Play(clip, VoiceOptions().WithVolume(0.5f)); });
    rig.Samples(300);
    // The recording has to be closed before the file is read back.
    rig.engine.StopRecording();
    EXPECT_FALSE(rig.engine.recording());

    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const DecodedAudio wav = DecodeWav(bytes);
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.sampleRate, kRate);
    // 100 + 300 samples were run while recording.
    ASSERT_EQ(wav.frames(), 400u);
    EXPECT_EQ(wav.samples[2 * 99], 0.0f);
    // 0.25 * 32767 = 8191.75 rounds to 8192. The first sounding sample already has the full level,
    // so a start is not faded in.
    EXPECT_FLOAT_EQ(wav.samples[2 * 100], 8192.0f / 32768.0f);  // 0.25 * 32767, rounded
    EXPECT_FLOAT_EQ(wav.samples[2 * 399 + 1], 8192.0f / 32768.0f);
}

TEST(AudioEngineRecording, UnwritablePathIsRefusedWithALogLine) {
    HeadlessRig rig;
    log::Capture logs;
    // A path that cannot be created gives false and a log line, not an exception.
    EXPECT_FALSE(rig.engine.StartRecording("/no-such-dir/x.wav"));
    EXPECT_TRUE(logs.Contains("AUDIO: cannot record: cannot create '/no-such-dir/x.wav'"));
}

TEST(AudioEngineNoDevice, WindowModeWithoutADeviceRunsSilentAndKeepsTime) {
    log::Capture logs;
    AudioEngine audio(AudioEngine::Mode::Window);
    EXPECT_TRUE(logs.Contains("AUDIO: no audio device (none given); running silent"));
    EXPECT_FALSE(audio.hasDevice());
    AudioVoiceHandle v;
    double t = 0;
    for (int i = 0; i < 10; ++i) {
        // Frames are driven by hand here: BeginFrame sets the clock and time scale, commands
        // follow, and EndFrame closes the frame.
        audio.BeginFrame(t, 1.0f);
        if (i == 0) v = audio.Play(ConstantClip(0.1f, kRate));
        audio.EndFrame();
        t += 0.01;
    }
    // The voice started at 0 and the last of the ten frames began at 9 * 0.01 s; the final
    // increase of t is never passed to the engine.
    EXPECT_NEAR(audio.Time(v), 0.09, 1e-9);
    // Without a device to ask for samples, rendering must still keep level with the timeline.
    EXPECT_EQ(audio.renderedFrames(), audio.frameSample());
}

}  // namespace
}  // namespace engine
