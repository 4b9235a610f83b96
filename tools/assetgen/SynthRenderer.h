// FluidSynth with the General MIDI soundfont, rendering timed notes to stereo floats at 48 kHz.
// Reverb and chorus are off: they would ring past the loop in ways the fold cannot predict, and
// the engine's mix adds none. Every render runs on a synth of its own, so each clip depends only
// on its own notes and the same notes give the same samples.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PatternScore.h"

namespace assetgen {

constexpr int kSampleRate = 48000;

struct LayerNotes {
    int program = 0;
    int bank = 0;
    bool drums = false;
    std::vector<NoteEvent> notes;
};

class SynthRenderer {
  public:
    // Throws std::runtime_error when the soundfont cannot be loaded.
    explicit SynthRenderer(const std::string& soundfont);
    ~SynthRenderer();
    SynthRenderer(const SynthRenderer&) = delete;
    SynthRenderer& operator=(const SynthRenderer&) = delete;

    // `frames` stereo frames, interleaved; each layer on its own MIDI channel (drums on 10).
    std::vector<float> Render(const std::vector<LayerNotes>& layers, int64_t frames);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The Debian General MIDI soundfont, or $BEATSTAGE_SOUNDFONT when set.
std::string DefaultSoundfont();

}  // namespace assetgen
