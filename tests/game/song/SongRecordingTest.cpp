// Recording a take in a real Basic game: it starts and ends on boundaries of the longest cycle, is
// a whole number of loops in samples whatever happens on the stage meanwhile, equals the engine's
// own recording of the same span, and a save that fails keeps it.
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "game/core/GameEvents.h"
#include "game/song/PopupSong.h"
#include "game/song/SongLibrary.h"
#include "game/song/SongRecordButton.h"
#include "game/song/SongRecorder.h"
#include "game/ui/gameplay/GameplayScreenFixture.h"

namespace gameplay_ui_testing {
namespace {

namespace fs = std::filesystem;
using game::SongRecorder;

// The PCM bytes of a WAV file's data chunk.
std::vector<uint8_t> WavData(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Skips the 12-byte RIFF header: "RIFF", the size and "WAVE".
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        // Chunk sizes are little-endian. The top byte is widened to unsigned first, since shifting
        // an int such as 0x80 by 24 would run into the sign bit.
        const uint32_t size =
            bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 | uint32_t(bytes[at + 7]) << 24;
        if (std::equal(bytes.begin() + at, bytes.begin() + at + 4, "data"))
            return {bytes.begin() + at + 8, bytes.begin() + at + 8 + size};
        // Chunks are padded to an even length, which their size does not count: one of 5 bytes is
        // stepped over by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return {};
}

// Fixture that records through the game's own button, recorder and popup, and works out the
// expected loop length and grid separately, from the stage and the audio clock.
class SongRecordingTest : public GameplayScreenTest {
  protected:
    void SetUp() override {
        GameplayScreenTest::SetUp();
        music = data.path() / "music";
        // Saves go where this variable points. The environment belongs to the whole process, so
        // TearDown() unsets it before other tests run.
        setenv("BEATSTAGE_MUSIC_DIR", music.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("BEATSTAGE_MUSIC_DIR");
        GameplayScreenTest::TearDown();
    }

    engine::AudioEngine& Audio() { return *engine::AudioEngine::Current(); }
    SongRecorder& Recorder() { return *game::SongRecordButton::Current()->recorder(); }
    std::string RecorderState() { return State()["recorder"]["state"]; }
    // Samples in one loop of the longest cycle, as the theme's step and the stage define it.
    int64_t LoopSamples() {
        const double T = 3.75;  // the Gym theme's step
        // Rounded once, over the whole product: a longest cycle of 1 at 48000 Hz gives 3.75 *
        // 48000 = 180000 samples.
        return std::llround(T * Stage().longestCycleBeat() * Audio().sampleRate());
    }
    // The sample the slot's current clip started on: a boundary of its cycle.
    int64_t LastBoundaryOf(game::SlotBeatController* slot) {
        const double t = slot->soundBeat->time();
        // The clip's play time in samples, taken from the clock, gives the sample it began on: 2 s
        // into a clip at 48000 Hz is 96000 samples back.
        return Audio().frameSample() - std::llround(t * Audio().sampleRate());
    }
    void FillWithCycleOneBeats(int n) {
        const char* beats[] = {"gym_kick", "gym_snare", "gym_hats", "gym_perc", "gym_bass", "gym_chords"};
        for (int i = 0; i < n; ++i) DragBeatTo(beats[i], Slots()[static_cast<size_t>(i)]);
    }
    void TapRecord() { TapNamed("bt_record"); }
    // Frames until the predicate holds, at most `seconds` of them.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        // The predicate is tested before each frame and once more after the last, so a state
        // reached in the final frame still counts.
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // Arms, waits for the take to begin, lets `loops` and a half pass with `during` in the middle,
    // asks to stop and waits for the popup.
    const game::SongTake& RecordTake(double loops, const std::function<void()>& during = {}) {
        // With loops = 2.5, 1.25 loops pass, `during` runs, 1.25 more pass, and the second tap
        // falls halfway through the third loop; the take runs on to that loop's end, 3 loops in
        // all. A whole number puts the tap close to a boundary, so the callers passing 1 check
        // only that the take is not empty.
        TapRecord();
        EXPECT_EQ(RecorderState(), "armed");
        // With a loop of one 3.75 s step, the next boundary is less than 4 s away.
        EXPECT_TRUE(RunUntil([&] { return Recorder().state() == SongRecorder::State::Recording; }, 4.0));
        const double loopSeconds = static_cast<double>(LoopSamples()) / Audio().sampleRate();
        backend->Advance(loopSeconds * loops / 2);
        if (during) during();
        backend->Advance(loopSeconds * loops / 2);
        TapRecord();
        EXPECT_EQ(RecorderState(), "recording");  // until the boundary
        EXPECT_TRUE(RunUntil([] { return game::PopupSong::Shown() != nullptr; }, loopSeconds + 1));
        EXPECT_EQ(RecorderState(), "idle");
        // A reference is returned, so the case without a popup needs a target that outlives the
        // call. Otherwise it refers to the popup's take, and callers that go on to save copy it
        // first.
        static const game::SongTake none;
        auto* popup = game::PopupSong::Shown();
        return popup && popup->take() ? *popup->take() : none;
    }

    fs::path music;
};

TEST_F(SongRecordingTest, TakeIsAWholeNumberOfLoopsOnTheGridWhateverTheStageDoes) {
    const struct {
        const char* name;
        std::function<void()> during;
    } cases[] = {
        {"steady", {}},
        {"settings popup pauses the game",
         [this] {
             TapNamed("bt_setting");
             EXPECT_TRUE(PanelShown("PopupSetting"));
             // With a loop of 3.75 s, 1.3 s is about 0.35 of a loop: 2.5 + 0.35 stays below 3, so
             // the take ends on the same boundary as in the steady case.
             backend->Advance(1.3);
             Send({{"cmd", "tap"}, {"name", "bt_close"}, {"under", "PopupSetting"}});
             Frames(1);
         }},
        {"solo", [this] { Root().gameEvents->onPauseOtherBeats.Raise(Slots()[0]); }},
        {"removal", [this] { Slots()[1]->RemoveBeat(); }},
        {"drop", [this] { DragBeatTo("gym_bass", Slots()[4]); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnterBasicGame(game::BeatMode::Gym);
        FillWithCycleOneBeats(4);
        Frames(40);  // somewhere inside a loop
        // Measured before the recording, because some cases silence or remove beats. Any boundary
        // serves, as only the remainder by the loop length is checked.
        const int64_t grid = LastBoundaryOf(Slots()[0]);
        // Calling an empty std::function throws, and this wrapper is never empty itself, so the
        // steady case's missing step has to be caught in here.
        const game::SongTake& take = RecordTake(2.5, [&] {
            if (c.during) c.during();
        });
        ASSERT_GT(take.frames(), 0);
        EXPECT_EQ((take.timelineStart - grid) % LoopSamples(), 0) << "starts on a boundary";
        EXPECT_EQ(take.loops, 3);
        EXPECT_EQ(take.frames(), take.loops * LoopSamples()) << "a whole number of loops";
        // Hidden before the next case, or RecordTake() would find this popup still shown and stop
        // waiting at once. `take` is not used past this point.
        Root().popupMgr->HidePopUp(game::UIName::PopupSong);
        LeaveGame();
    }
}

TEST_F(SongRecordingTest, TakeIsTheEnginesOwnRecordingOfTheSameSpan) {
    EnterBasicGame(game::BeatMode::Gym);
    FillWithCycleOneBeats(5);
    Frames(20);
    // Read just before the engine's recording starts, so it marks the timeline sample of the mix
    // file's first frame.
    const int64_t recordStart = Audio().frameSample();
    Send({{"cmd", "record"}, {"action", "start"}, {"file", (data.path() / "mix.wav").string()}});
    const game::SongTake take = RecordTake(2.5);
    Send({{"cmd", "record"}, {"action", "stop"}});
    ASSERT_EQ(take.frames(), 3 * LoopSamples());

    auto* popup = game::PopupSong::Shown();
    ASSERT_NE(popup, nullptr);
    popup->saveWav = true;
    ASSERT_TRUE(popup->OnClickSave());
    EXPECT_FALSE(PanelShown("PopupSong"));
    const auto& saved = game::SongLibrary::Shared().entries().back();
    EXPECT_EQ(State()["recorder"]["lastFile"], saved.ogg);
    EXPECT_EQ(fs::path(saved.ogg).parent_path(), music);
    EXPECT_TRUE(fs::is_regular_file(saved.ogg));

    const auto mix = WavData(data.path() / "mix.wav");
    const auto song = WavData(saved.wav);
    ASSERT_EQ(song.size(), static_cast<size_t>(take.frames()) * 4);
    // In bytes, at 2 channels of 2 bytes each: a take that begins 1000 frames after the recording
    // sits 4000 bytes in.
    const size_t offset = static_cast<size_t>(take.timelineStart - recordStart) * 4;
    ASSERT_LE(offset + song.size(), mix.size());
    EXPECT_TRUE(std::equal(song.begin(), song.end(), mix.begin() + static_cast<std::ptrdiff_t>(offset)))
        << "the take differs from the final mix of the same span";
    // Held 16-bit, the take in memory is already that record, before any file is written.
    std::vector<int16_t> recorded(take.samples.size());
    // Counts single samples, not frames. The cast to int16_t restores the sign: bytes FF FF join
    // to 65535 and become -1.
    for (size_t i = 0; i < recorded.size(); ++i)
        recorded[i] = static_cast<int16_t>(mix[offset + 2 * i] | mix[offset + 2 * i + 1] << 8);
    EXPECT_EQ(take.samples, recorded);
}

TEST_F(SongRecordingTest, AFailedSaveSaysSoAndKeepsTheTakeForAnotherTry) {
    EnterBasicGame(game::BeatMode::Gym);
    FillWithCycleOneBeats(2);
    const game::SongTake take = RecordTake(1);
    ASSERT_GT(take.frames(), 0);
    std::ofstream(data.path() / "file.txt") << "not a folder";
    // Changed while the popup is already open, so the folder has to be looked up at the save, not
    // when the take was made.
    setenv("BEATSTAGE_MUSIC_DIR", (data.path() / "file.txt" / "music").c_str(), 1);

    auto* popup = game::PopupSong::Shown();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->OnClickSave());
    EXPECT_TRUE(PanelShown("PopupSong"));
    ASSERT_NE(popup->take(), nullptr);
    EXPECT_EQ(popup->take()->samples, take.samples);
    const json toasts = State()["toasts"];
    ASSERT_FALSE(toasts.empty());
    EXPECT_NE(toasts.back().get<std::string>().find("try again"), std::string::npos) << toasts.dump();
    EXPECT_TRUE(game::SongLibrary::Shared().entries().empty());

    setenv("BEATSTAGE_MUSIC_DIR", music.c_str(), 1);
    EXPECT_TRUE(popup->OnClickSave());
    EXPECT_EQ(game::SongLibrary::Shared().entries().size(), 1u);
}

TEST_F(SongRecordingTest, TheTypedTitleNamesTheFileAndItsTagButNeverItsFolder) {
    EnterBasicGame(game::BeatMode::Gym);
    FillWithCycleOneBeats(2);
    const game::SongTake take = RecordTake(1);
    ASSERT_GT(take.frames(), 0);
    auto typeTitle = [&](const std::string& typed) {
        Send({{"cmd", "tap"}, {"name", "field_name"}, {"under", "PopupSong"}});
        // Too few strokes would leave the start of the default title in front of the typed one.
        for (int i = 0; i < 30; ++i) Send({{"cmd", "key"}, {"key", "backspace"}});
        if (!typed.empty()) Send({{"cmd", "type"}, {"text", typed}});
        Send({{"cmd", "key"}, {"key", "enter"}});
    };
    auto* popup = game::PopupSong::Shown();
    ASSERT_NE(popup, nullptr);
    const std::string byDefault = popup->title;
    EXPECT_EQ(byDefault.rfind("Gym mix ", 0), 0u) << byDefault;
    typeTitle("");
    EXPECT_EQ(popup->title, byDefault) << "a name typed away falls back to the given one";

    typeTitle("../Our jam");
    EXPECT_EQ(popup->title, "../Our jam");
    Send({{"cmd", "tap"}, {"name", "bt_save"}, {"under", "PopupSong"}});
    EXPECT_FALSE(PanelShown("PopupSong"));
    const auto& saved = game::SongLibrary::Shared().entries().back();
    EXPECT_EQ(saved.title, "../Our jam");
    EXPECT_EQ(fs::path(saved.ogg), music / "Our jam.ogg");
    std::ifstream in(saved.ogg, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(bytes.find("TITLE=../Our jam"), std::string::npos);
}

TEST_F(SongRecordingTest, ArmingTwiceDisarmsAndLeavingTheGameDropsTheTake) {
    EnterBasicGame(game::BeatMode::Gym);
    FillWithCycleOneBeats(1);
    TapRecord();
    EXPECT_EQ(RecorderState(), "armed");
    // While armed, a second tap cancels; once recording, it asks for a stop at the boundary
    // instead.
    TapRecord();
    EXPECT_EQ(RecorderState(), "idle");
    TapRecord();
    EXPECT_TRUE(RunUntil([&] { return Recorder().state() == SongRecorder::State::Recording; }, 4.0));
    EXPECT_GT(State()["recorder"]["seconds"].get<double>(), -1.0);
    LeaveGame();
    EXPECT_EQ(RecorderState(), "idle");
    // The engine's group recording must end along with the recorder that started it.
    EXPECT_FALSE(Audio().groupRecording());
}

}  // namespace
}  // namespace gameplay_ui_testing
