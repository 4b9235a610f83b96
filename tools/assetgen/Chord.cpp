/*
 * Turns chord symbols into a root and semitone offsets, and note names into MIDI keys. Both
 * parsers share one root reader, which also reports how many characters it used, so each of them
 * interprets only the rest: a chord quality or an octave digit.
 */
#include "Chord.h"

#include <map>
#include <stdexcept>

namespace assetgen {
namespace {

std::optional<int> PitchClass(char letter) {
    static const std::map<char, int> classes = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                {'G', 7}, {'A', 9}, {'B', 11}};
    auto it = classes.find(letter);
    if (it == classes.end()) return std::nullopt;
    return it->second;
}

// Root pitch class and how many characters it took.
std::optional<std::pair<int, size_t>> ParseRoot(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::optional<int> pc = PitchClass(text[0]);
    if (!pc) return std::nullopt;
    size_t used = 1;
    if (text.size() > 1 && text[1] == '#')
        ++*pc, used = 2;
    else if (text.size() > 1 && text[1] == 'b')
        --*pc, used = 2;
    // Adding 12 before the remainder keeps the result in 0..11, since % keeps a negative sign: Cb
    // steps down to -1 and becomes 11, B# steps up to 12 and becomes 0.
    return std::make_pair((*pc + 12) % 12, used);
}

}  // namespace

Chord ParseChord(const std::string& symbol) {
    static const std::map<std::string, std::vector<int>> qualities = {
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},      {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"dim", {0, 3, 6, 9}}, {"sus4", {0, 5, 7}},  {"sus2", {0, 2, 7}},
    };
    auto root = ParseRoot(symbol);
    if (!root) throw std::runtime_error("bad chord '" + symbol + "'");
    // The rest must match a key whole: "Bbm7" uses two characters for root 10 and looks up "m7".
    auto q = qualities.find(symbol.substr(root->second));
    if (q == qualities.end()) throw std::runtime_error("unknown chord quality in '" + symbol + "'");
    return {root->first, q->second};
}

std::optional<int> ParseNoteName(const std::string& text) {
    auto root = ParseRoot(text);
    if (!root || root->second >= text.size()) return std::nullopt;
    const std::string octave = text.substr(root->second);
    // Exactly one digit is accepted, so "C10" and "C-1" are no notes. "Bb2" gives 12 * (2 + 1) +
    // 10 = 46.
    if (octave.size() != 1 || octave[0] < '0' || octave[0] > '8') return std::nullopt;
    // Cb and B# cross the octave line; the beat sheets never write them.
    return 12 * (octave[0] - '0' + 1) + root->first;
}

}  // namespace assetgen
