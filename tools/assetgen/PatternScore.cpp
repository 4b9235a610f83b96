/*
 * Walks a grid pattern cell by cell and turns its letters into MIDI keys with start and end
 * frames. ScorePattern splits the pattern, checks the cell count against the sheet, parses the
 * chords once, then looks up the chord under each sounding cell and hands the cell's items to
 * ParseItem. Notes are appended in cell order, and a hold cell relies on that order to reach back
 * and lengthen the latest ones. Unknown items and a wrong cell count surface as exceptions, so a
 * bad pattern yields no notes at all.
 */
#include "PatternScore.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>

#include "Chord.h"

namespace assetgen {
namespace {

struct Item {
    std::vector<int> keys;
    int velocity = 0;
};

// `chords` must run parallel to `sheet.chords`. A span's end is exclusive: with two chords of 2
// beats, beat 1.75 finds the first and beat 2.0 the second. Past the last span, or when the sheet
// lists no chords, the last parsed chord answers, so the vector must not be empty.
const Chord& ChordAt(const BeatSheet& sheet, const std::vector<Chord>& chords, double beatInStep) {
    double start = 0;
    for (size_t i = 0; i < sheet.chords.size(); ++i) {
        start += sheet.chords[i].beats;
        if (beatInStep < start) return chords[i];
    }
    return chords.back();
}

// An accent adds 22 but stops at 127, the MIDI maximum: 100 becomes 122, 110 becomes 127. Soft is
// 55 % in integer arithmetic, so 90 becomes 49.
int Velocity(int base, char mark) {
    if (mark == '!') return std::min(127, base + 22);
    if (mark == '?') return base * 55 / 100;
    return base;
}

// The +1 makes octave 4 with root 0 come out as key 60, MIDI's middle C. Chords with too few
// intervals fall back to a major third (4) or a fifth (7). An unknown letter returns an empty
// list, which ParseItem turns into an error.
std::vector<int> ChordTones(char letter, const Chord& chord, int octave) {
    const int root = 12 * (octave + 1) + chord.root;
    auto tone = [&](size_t i, int fallback) {
        return root + (i < chord.intervals.size() ? chord.intervals[i] : fallback);
    };
    switch (letter) {
        case 'R':
            return {root};
        case 'T':
            return {tone(1, 4)};
        case 'F':
            return {tone(2, 7)};
        case 'S':
            return {chord.intervals.size() > 3 ? tone(3, 12) : root + 12};
        case 'N':
            return {root + 14};
        case 'C':
            return {root, tone(1, 4), tone(2, 7)};
        case 'V': {
            std::vector<int> all;
            for (int i : chord.intervals) all.push_back(root + i);
            return all;
        }
        default:
            return {};
    }
}

// The accent mark is cut off first, so it has to be the last character, after the octave marks:
// "R'!".
Item ParseItem(std::string text, const BeatLayer& layer, const Chord& chord) {
    Item item;
    char mark = 0;
    if (!text.empty() && (text.back() == '!' || text.back() == '?')) mark = text.back(), text.pop_back();
    item.velocity = Velocity(layer.velocity, mark);
    if (layer.drums) {
        const int key = text.size() == 1 ? DrumKey(text[0]) : -1;
        if (key < 0) throw std::runtime_error("unknown drum '" + text + "'");
        item.keys = {key};
        return item;
    }
    // Absolute names are tried before octave marks are stripped, and their key is returned without
    // a shift.
    if (auto key = ParseNoteName(text)) {
        item.keys = {*key};
        return item;
    }
    // Marks add up: "R,," lowers the root by 24 semitones, "V'" raises the whole chord by 12.
    int shift = 0;
    while (!text.empty() && (text.back() == '\'' || text.back() == ',')) {
        shift += text.back() == '\'' ? 12 : -12;
        text.pop_back();
    }
    if (text.size() == 1) item.keys = ChordTones(text[0], chord, layer.octave);
    if (item.keys.empty()) throw std::runtime_error("unknown note '" + text + "'");
    for (int& k : item.keys) k += shift;
    return item;
}

// Empty pieces are dropped, so "k++h" still gives two items.
std::vector<std::string> SplitItems(const std::string& cell) {
    std::vector<std::string> items;
    std::stringstream in(cell);
    std::string item;
    while (std::getline(in, item, '+'))
        if (!item.empty()) items.push_back(item);
    return items;
}

}  // namespace

// Only a "|" standing alone between blanks is dropped; one glued to a letter stays part of that
// cell.
std::vector<std::string> SplitCells(const std::string& pattern) {
    std::vector<std::string> cells;
    std::stringstream in(pattern);
    std::string cell;
    while (in >> cell)
        if (cell != "|") cells.push_back(cell);
    return cells;
}

// The values are General MIDI percussion keys. Case matters: 'c' is 39 while 'C' is 52.
int DrumKey(char letter) {
    static const std::map<char, int> keys = {{'k', 36}, {'x', 37}, {'s', 38}, {'c', 39}, {'h', 42}, {'p', 44},
                                             {'o', 46}, {'t', 45}, {'m', 47}, {'i', 50}, {'y', 49}, {'r', 51},
                                             {'a', 54}, {'b', 56}, {'v', 58}, {'e', 60}, {'u', 61}, {'n', 63},
                                             {'q', 64}, {'w', 70}, {'g', 73}, {'l', 75}, {'j', 76}, {'z', 81},
                                             {'d', 35}, {'f', 53}, {'C', 52}, {'W', 69}};
    auto it = keys.find(letter);
    return it == keys.end() ? -1 : it->second;
}

std::vector<NoteEvent> ScorePattern(const BeatSheet& sheet, const BeatLayer& layer,
                                    const std::string& pattern, int cycleLoop, int64_t stepFrames) {
    const std::vector<std::string> cells = SplitCells(pattern);
    // With 4 beats per step and a grid of 4, a step has 16 cells and a cycle of 2 steps wants 32.
    // A one-shot sets its own length, so its count always matches.
    const int64_t cellsPerStep = static_cast<int64_t>(sheet.beatsPerStep) * layer.grid;
    const int64_t wanted = sheet.oneShot ? static_cast<int64_t>(cells.size()) : cellsPerStep * cycleLoop;
    if (static_cast<int64_t>(cells.size()) != wanted)
        throw std::runtime_error("pattern has " + std::to_string(cells.size()) + " cells, wants " +
                                 std::to_string(wanted));
    std::vector<Chord> chords;
    for (const ChordSpan& c : sheet.chords) chords.push_back(ParseChord(c.symbol));
    if (chords.empty()) chords.push_back(ParseChord("C"));
    // Multiplying before dividing keeps rounding from piling up: 3 cells in 100 frames start at 0,
    // 33 and 66, and the next step at 100. One cell's end is exactly the next one's start.
    auto frameOf = [&](int64_t cell) { return cell * stepFrames / cellsPerStep; };

    std::vector<NoteEvent> notes;
    size_t openFrom = 0;  // notes of the last sounding cell, extended by "-"
    for (size_t i = 0; i < cells.size(); ++i) {
        const std::string& cell = cells[i];
        // Moves only the end of the open notes, so several holds in a row keep lengthening them.
        // After a rest, or at the very beginning, no notes are open and a hold does nothing.
        if (cell == "-") {
            for (size_t n = openFrom; n < notes.size(); ++n)
                notes[n].end = frameOf(static_cast<int64_t>(i) + 1);
            continue;
        }
        // Must come before the rest check: a rest then closes the open notes by leaving `openFrom`
        // at the end of the list.
        openFrom = notes.size();
        if (cell == ".") continue;
        // The remainder restarts the chord sequence at each step: with 16 cells per step and a
        // grid of 4, cell 18 lies at beat 0.5.
        const double beatInStep = static_cast<double>(static_cast<int64_t>(i) % cellsPerStep) / layer.grid;
        const Chord& chord = ChordAt(sheet, chords, beatInStep);
        for (const std::string& text : SplitItems(cell)) {
            const Item item = ParseItem(text, layer, chord);
            for (int key : item.keys)
                notes.push_back({frameOf(static_cast<int64_t>(i)), frameOf(static_cast<int64_t>(i) + 1), key,
                                 item.velocity});
        }
    }
    return notes;
}

}  // namespace assetgen
