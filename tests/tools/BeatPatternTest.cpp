// assetgen's beat patterns: chord tones follow the progression, holds extend notes, faulty
// patterns are refused, and the ring-out of a loop lands on its start.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Chord.h"
#include "LoopShaping.h"
#include "PatternScore.h"

namespace assetgen {
namespace {

// Two chords of two beats in one 4-beat step of 48 000 frames: 12 000 frames a beat.
BeatSheet TwoChordSheet() {
    BeatSheet sheet;
    sheet.timeLoop = 1;
    sheet.beatsPerStep = 4;
    sheet.chords = {{"Em", 2}, {"C", 2}};
    return sheet;
}

BeatLayer Layer(int grid, int octave, bool drums = false) {
    BeatLayer layer;
    layer.grid = grid;
    layer.octave = octave;
    layer.velocity = 100;
    layer.drums = drums;
    return layer;
}

TEST(BeatPatternTest, ChordTonesFollowTheChordAtEachCell) {
    struct Case {
        const char* pattern;
        std::vector<int> keys;
    };
    const Case cases[] = {
        {"R . R .", {52, 48}},      // E3 then C3
        {"T . T .", {55, 52}},      // G3 (minor third of E), E3 (major third of C)
        {"F' . R, .", {71, 36}},    // B4, C2
        {"C . . .", {52, 55, 59}},  // the E minor triad
        {"E4 . Bb2 .", {64, 46}},   // absolute names
    };
    for (const Case& c : cases) {
        const std::vector<NoteEvent> notes = ScorePattern(TwoChordSheet(), Layer(1, 3), c.pattern, 1, 48000);
        std::vector<int> keys;
        for (const NoteEvent& n : notes) keys.push_back(n.key);
        EXPECT_EQ(keys, c.keys) << c.pattern;
    }
}

TEST(BeatPatternTest, HoldsExtendTheLastNotesAndCellsLandOnTheGrid) {
    const std::vector<NoteEvent> notes = ScorePattern(TwoChordSheet(), Layer(1, 3), "R - - R!", 1, 48000);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].start, 0);
    EXPECT_EQ(notes[0].end, 36000);
    EXPECT_EQ(notes[1].start, 36000);
    EXPECT_EQ(notes[1].end, 48000);
    EXPECT_EQ(notes[1].velocity, 122);
}

TEST(BeatPatternTest, DrumLettersNameGeneralMidiKeys) {
    const std::vector<NoteEvent> notes =
        ScorePattern(TwoChordSheet(), Layer(1, 3, true), "k+h . | s? .", 1, 48000);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].key, 36);
    EXPECT_EQ(notes[1].key, 42);
    EXPECT_EQ(notes[2].key, 38);
    EXPECT_EQ(notes[2].velocity, 55);
}

TEST(BeatPatternTest, FaultyPatternsAreRefused) {
    const char* faults[] = {"R . .", "R . . . .", "Q . . .", "H9 . . .", "R . Xm ."};
    for (const char* pattern : faults)
        EXPECT_THROW(ScorePattern(TwoChordSheet(), Layer(1, 3), pattern, 1, 48000), std::runtime_error)
            << pattern;
    EXPECT_THROW(ScorePattern(TwoChordSheet(), Layer(1, 3, true), "k . z9 .", 1, 48000), std::runtime_error);
    EXPECT_THROW(ParseChord("Hm"), std::runtime_error);
    EXPECT_THROW(ParseChord("Cm13"), std::runtime_error);
}

TEST(BeatPatternTest, RingOutFoldsOntoTheLoopStart) {
    // 3 frames of loop, 7 frames rendered: frames 3..5 add onto 0..2, frame 6 onto 0 again.
    std::vector<float> rendered;
    for (int f = 0; f < 7; ++f) rendered.insert(rendered.end(), {float(f + 1), -float(f + 1)});
    const std::vector<float> loop = FoldIntoLoop(rendered, 3);
    EXPECT_EQ(loop, (std::vector<float>{1 + 4 + 7, -(1 + 4 + 7), 2 + 5, -(2 + 5), 3 + 6, -(3 + 6)}));
}

TEST(BeatPatternTest, BeatGainMeetsTheTargetUnlessThePeakWouldPassTheCeiling) {
    EXPECT_NEAR(BeatGain(0.1, 0.2, -20, 0), 1.0, 1e-9);                    // level rules
    EXPECT_NEAR(BeatGain(0.1, 0.9, -20, -6), DbToLinear(-6) / 0.9, 1e-9);  // peak rules
}

}  // namespace
}  // namespace assetgen
