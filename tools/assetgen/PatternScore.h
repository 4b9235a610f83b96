// Turns the grid patterns of a beat sheet into timed MIDI notes.
//
// A pattern is a list of cells separated by blanks ("|" may separate bars and is skipped); each
// cell lasts 1/grid of a quarter note. A cell is "." (rest), "-" (hold the notes before it) or
// items joined by "+":
//   drums        a letter of the drum map (k kick, s snare, h closed hat, ...), see DrumKey
//   note         an absolute name: "E4", "Bb2"
//   chord tone   of the chord sounding at that cell: R root, T third, F fifth, S seventh (an
//                octave over the root in a triad), N ninth, C the triad, V every chord tone;
//                each "'" after it raises an octave, each "," lowers one
// Any item may end with "!" (accent) or "?" (soft).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BeatSheet.h"

namespace assetgen {

struct NoteEvent {
    int64_t start = 0;  // frames from the clip start
    int64_t end = 0;
    int key = 0;
    int velocity = 0;
};

// The notes of one clip of a layer; `stepFrames` is one loop step in frames. Throws
// std::runtime_error when the pattern has the wrong number of cells or an unknown item.
std::vector<NoteEvent> ScorePattern(const BeatSheet& sheet, const BeatLayer& layer,
                                    const std::string& pattern, int cycleLoop, int64_t stepFrames);

// The cells of a pattern, "|" dropped.
std::vector<std::string> SplitCells(const std::string& pattern);

int DrumKey(char letter);  // -1 when the letter names no drum

}  // namespace assetgen
