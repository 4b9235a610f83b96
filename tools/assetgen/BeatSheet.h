// A beat sheet: one authored file (assets/Beats/<Theme>/beats.json, the UI sounds, the home tune)
// holding a theme's tempo, key, chord progression and its beats written as grid patterns.
// Every clip of a beat covers the whole progression once per step, so clips of any beat fit any
// other beat of the theme wherever the loop clock starts them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

struct ChordSpan {
    std::string symbol;  // "Em", "G7", "Cmaj7"
    double beats = 0;    // length within one step
};

// One instrument of a beat; a beat usually has one, the home tune several.
struct BeatLayer {
    int program = 0;     // General MIDI program, 0-based
    int bank = 0;        // 128 for drum kits
    bool drums = false;  // plays on MIDI channel 10
    int grid = 4;        // cells per quarter note
    int octave = 3;      // octave of chord-relative roots
    int velocity = 96;
    std::vector<std::string> clips;  // one pattern per clip, cells separated by blanks
};

struct BeatSpec {
    std::string id;
    int cycleLoop = 1;
    bool lockByAds = false;
    std::vector<BeatLayer> layers;
    size_t clipCount() const { return layers.empty() ? 0 : layers.front().clips.size(); }
};

struct BeatSheet {
    std::string mode;
    std::string clipDir;  // clips are written to <clipDir>/<id>_<k>
    float timeLoop = 2;   // seconds per loop step, as the theme table stores it
    int beatsPerStep = 4;
    std::string key;
    std::vector<ChordSpan> chords;
    bool oneShot = false;         // UI sounds: clip ends after its pattern plus a faded ring-out
    double ringOutSeconds = 0.3;  // one-shots only
    double targetLevelDb = -26;   // loudness while sounding (ActiveLevelOf)
    double peakCeilingDb = -15;
    // Theme sheets: every beat levelled by its loudness for its role, the theme as a whole brought to
    // one full-stage loudness with headroom for any eight beats (targetLevelDb and peakCeilingDb unused).
    bool stageMix = false;
    std::vector<BeatSpec> beats;
    std::vector<std::string> review;  // ids played together at the end of the review
};

// Throws std::runtime_error naming the file and the fault.
BeatSheet LoadBeatSheet(const std::filesystem::path& file);

std::string ClipPath(const BeatSheet& sheet, const BeatSpec& beat, size_t clip);

}  // namespace assetgen
