// assetgen's audio rendering end to end on a small sheet: loops exactly their cycle long, the same
// bytes on a second render, loudness brought to the sheet's target, one-shots faded to silence.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "BeatSheet.h"
#include "LoopShaping.h"
#include "PcmWav.h"
#include "SheetRenderer.h"
#include "SoundFigures.h"
#include "StageLevels.h"
#include "SynthRenderer.h"
#include "support/TempFolder.h"

namespace assetgen {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so comparing two missing files would
// succeed.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The name is fixed, so a second sheet in the same folder replaces the first. The temporary stream
// closes at the end of its statement, which puts the whole text on disk before the path is
// returned.
fs::path WriteSheet(const fs::path& dir, const std::string& text) {
    const fs::path file = dir / "t.beats.json";
    std::ofstream(file) << text;
    return file;
}

// A step lasts 1.5 s and has 4 beats. The pad's cycle of 2 steps is 8 beats, one cell each at grid
// 1; the drums' single step at grid 2 has 4 × 2 = 8 cells.
const char* kLoopSheet = R"({
  "mode": "Test", "clipDir": "Beats/Test", "timeLoop": 1.5, "beatsPerStep": 4,
  "chords": [["Am", 2], ["F", 2]], "targetLevelDb": -24, "peakCeilingDb": -6,
  "beats": [
    {"id": "pad", "cycleLoop": 2, "program": 89, "grid": 1, "octave": 3, "clips": ["V - V - | V - V -"]},
    {"id": "drums", "cycleLoop": 1, "drums": true, "bank": 128, "grid": 2, "clips": ["k h s h k h s h", "k . s . k k s ."]}
  ]})";

class SheetRenderTest : public ::testing::Test {
  protected:
    // Built on first use and then shared by the tests of this process, so a test may get a synth
    // that has already rendered other sheets.
    static SynthRenderer& Synth() {
        static SynthRenderer synth(DefaultSoundfont());
        return synth;
    }
    // GoogleTest builds a new fixture for each test, so no test finds another's sheets or clips
    // here.
    testing_support::TempFolder dir;
};

TEST_F(SheetRenderTest, LoopsAreExactlyTheirCycleAndRenderTheSameBytesTwice) {
    const BeatSheet sheet = LoadBeatSheet(WriteSheet(dir.path(), kLoopSheet));
    RenderSheet(sheet, Synth(), dir.path() / "a");
    // The second render uses the same synth, so state left over from the first would show up as
    // different bytes.
    RenderSheet(sheet, Synth(), dir.path() / "b");
    struct Case {
        const char* clip;
        size_t frames;
    };
    // At 48 000 frames a second, the pad's 2 steps of 1.5 s make 144 000 frames and the drums'
    // single step makes 72 000.
    for (const Case& c : {Case{"Beats/Test/pad_0.wav", 144000}, Case{"Beats/Test/drums_0.wav", 72000},
                          Case{"Beats/Test/drums_1.wav", 72000}}) {
        const std::string a = Bytes(dir.path() / "a" / c.clip);
        // Guards the comparison below, which two missing files would pass.
        ASSERT_FALSE(a.empty()) << c.clip;
        EXPECT_EQ(a, Bytes(dir.path() / "b" / c.clip)) << c.clip;
        // The samples of both channels are counted, so the pad has 2 × 144 000 = 288 000.
        EXPECT_EQ(ReadWav16(dir.path() / "a" / c.clip).size(), 2 * c.frames) << c.clip;
    }
}

TEST_F(SheetRenderTest, ABeatReachesItsTargetLevelOrItsPeakCeiling) {
    const BeatSheet sheet = LoadBeatSheet(WriteSheet(dir.path(), kLoopSheet));
    RenderSheet(sheet, Synth(), dir.path());
    const std::vector<float> pad = ReadWav16(dir.path() / "Beats/Test/pad_0.wav");
    const double level = 20 * std::log10(ActiveLevelOf(pad));
    const double peak = 20 * std::log10(PeakOf(pad));
    // One gain cannot always meet both figures: a loop with high peaks stops at the -6 dB ceiling
    // and stays below -24 dB. Either one within 0.2 dB is enough.
    EXPECT_TRUE(std::fabs(level + 24) < 0.2 || std::fabs(peak + 6) < 0.2) << level << " " << peak;
    // Holds whichever figure set the gain, with 0.1 dB of room above the ceiling.
    EXPECT_LE(peak, -5.9);
}

// A theme sheet: a slow pad (its notes start early by its attack), a strummed guitar and drums.
const char* kStageSheet = R"({
  "mode": "Stage", "clipDir": "Beats/Stage", "timeLoop": 2.0, "beatsPerStep": 4, "key": "A minor",
  "chords": [["Am", 2], ["F", 2]], "stageMix": true,
  "beats": [
    {"id": "st_pad", "cycleLoop": 1, "program": 89, "grid": 1, "octave": 3, "clips": ["V . V ."]},
    {"id": "st_chords", "cycleLoop": 1, "program": 25, "grid": 2, "octave": 3, "clips": ["C . C C . C C ."]},
    {"id": "st_kick", "cycleLoop": 1, "drums": true, "bank": 128, "grid": 2, "clips": ["k . s . k k s ."]}
  ]})";

TEST_F(SheetRenderTest, AStageSheetIsLevelledByRoleOnTimeFreeOfDcAndTheSameBytesTwice) {
    const BeatSheet sheet = LoadBeatSheet(WriteSheet(dir.path(), kStageSheet));
    RenderSheet(sheet, Synth(), dir.path() / "a");
    RenderSheet(sheet, Synth(), dir.path() / "b");
    for (const char* clip :
         {"Beats/Stage/st_pad_0.wav", "Beats/Stage/st_chords_0.wav", "Beats/Stage/st_kick_0.wav"})
        EXPECT_EQ(Bytes(dir.path() / "a" / clip), Bytes(dir.path() / "b" / clip)) << clip;

    // Measuring folder a alone is enough, as the loop above compares its clips with those in b.
    AttackMeter attacks(Synth());
    const ThemeFigures f = MeasureTheme(sheet, ReadSheetClips(sheet, dir.path() / "a"), attacks);
    // An assertion rather than an expectation, because the references below index three entries,
    // in the order of the sheet's beats.
    ASSERT_EQ(f.beats.size(), 3u);
    const BeatFigures &pad = f.beats[0], &chords = f.beats[1], &kick = f.beats[2];
    EXPECT_NEAR(pad.loudnessLufs, chords.loudnessLufs, 0.3) << "one role, one loudness";
    // Drums a little over the harmony, less what their hits' crest costs.
    const double drumsOver = kick.loudnessLufs - pad.loudnessLufs;
    EXPECT_LE(drumsOver, RoleOffsetLu(BeatRole::Drums) + 0.3);
    // The drums may sit below their role's offset by at most kMaxCrestTrimLu; the 0.3 on both
    // bounds is measuring tolerance.
    EXPECT_GE(drumsOver, RoleOffsetLu(BeatRole::Drums) - kMaxCrestTrimLu - 0.3);
    EXPECT_LE(pad.onsetLateMs, 5.0) << "the slow pad is heard on the grid";
    EXPECT_LE(pad.attackLateMs, 5.0) << "every note of it";
    for (const BeatFigures& b : f.beats) {
        EXPECT_LT(b.dc, 0.001) << b.id;
        EXPECT_LE(b.monoLossDb, 1.5) << b.id;
    }
}

// Four beats in 2 s make a beat 24 000 frames, and grid 8 makes a cell 3000. The two notes fill
// 6000 frames and the ring-out adds 0.25 × 48 000 = 12 000, which gives 18 000 frames or 36 000
// samples.
TEST_F(SheetRenderTest, OneShotsEndFadedAfterTheirRingOut) {
    const BeatSheet sheet = LoadBeatSheet(WriteSheet(dir.path(), R"({
      "mode": "UI", "clipDir": "Sound/Clips", "timeLoop": 2.0, "beatsPerStep": 4, "oneShot": true,
      "ringOutSeconds": 0.25, "beats": [{"id": "click", "program": 115, "grid": 8, "clips": ["E5 G5"]}]})"));
    RenderSheet(sheet, Synth(), dir.path());
    const std::vector<float> click = ReadWav16(dir.path() / "Sound/Clips/click_0.wav");
    EXPECT_EQ(click.size(), 2u * (6000 + 12000));  // two 1/32 notes at 120 bpm, then 0.25 s
    EXPECT_EQ(click[click.size() - 1], 0.0f);
    // Without this a silent clip would pass, since its last sample is zero too.
    EXPECT_GT(PeakOf(click), 0.05);
}

TEST_F(SheetRenderTest, SheetFaultsNameTheFileAndTheBeat) {
    const fs::path file =
        WriteSheet(dir.path(), R"({"mode": "T", "clipDir": "B", "timeLoop": 1, "beatsPerStep": 4,
      "beats": [{"id": "long", "cycleLoop": 5, "grid": 1, "clips": ["R . . ."]}]})");
    // Loading alone has to throw; nothing is rendered. FAIL() records the failure and returns from
    // the test without throwing, so the handler below does not catch it.
    try {
        LoadBeatSheet(file);
        FAIL() << "a cycle of five steps was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("t.beats.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("long"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace assetgen
