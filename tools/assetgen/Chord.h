// Chord symbols and note names to MIDI keys. Supports the symbols the beat sheets use:
// root A-G with # or b, then "", "m", "7", "m7", "maj7", "dim", "sus4", "sus2".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace assetgen {

struct Chord {
    int root = 0;                // pitch class 0..11
    std::vector<int> intervals;  // semitones above the root, the root (0) first
};

// Throws std::runtime_error on an unknown symbol.
Chord ParseChord(const std::string& symbol);

// "F#3" -> 54 (C4 = 60); empty when the text is not a note name.
std::optional<int> ParseNoteName(const std::string& text);

}  // namespace assetgen
