/*
 * Turns layers of timed notes into one sorted list of note events and plays it through a
 * synthesizer, rendering audio up to each event before sending it. This way the number of samples
 * rendered is the clock, and no real time is involved. The object itself keeps only the soundfont
 * path; each render builds its own synthesizer, selects the programs, and interleaves the two
 * channel buffers at the end.
 */
#include "SynthRenderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <tuple>

namespace assetgen {
namespace {

// One note-on or note-off, timed in frames from the clip's start; an off carries velocity 0, which
// is not sent.
struct MidiEvent {
    int64_t frame;
    bool on;
    int channel;
    int key;
    int velocity;
};

// Offs before ons at one frame, so a repeated key restarts instead of being cut at once.
bool Earlier(const MidiEvent& a, const MidiEvent& b) {
    // False sorts before true, which puts the offs first; channel and key then give simultaneous
    // events a fixed order.
    return std::make_tuple(a.frame, a.on, a.channel, a.key) <
           std::make_tuple(b.frame, b.on, b.channel, b.key);
}

// Channels count from zero, so 9 is MIDI channel 10, and every drum layer shares it. Melodic
// layers step over it: layer 8 stays on channel 8, layer 9 moves to 10.
int ChannelOf(size_t layer, bool drums) {
    if (drums) return 9;
    const int c = static_cast<int>(layer);
    return c >= 9 ? c + 1 : c;
}

// The log functions are global to the library, so this affects every synthesizer in the process;
// errors are still printed.
void QuietLogs() {
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
}

// One synthesizer for one render: a reset synth still carries state from what it played before
// (its pads rendered differently the second time), so every clip gets a fresh one. Samples are
// loaded on demand, so a fresh synth costs only the presets it plays.
class FreshSynth {
  public:
    explicit FreshSynth(const std::string& soundfont) {
        settings_ = new_fluid_settings();
        fluid_settings_setnum(settings_, "synth.sample-rate", kSampleRate);
        fluid_settings_setint(settings_, "synth.reverb.active", 0);
        fluid_settings_setint(settings_, "synth.chorus.active", 0);
        fluid_settings_setint(settings_, "synth.cpu-cores", 1);
        // When voices run out FluidSynth cuts sounding ones to make room, so the limit is set high
        // for dense layers with long releases.
        fluid_settings_setint(settings_, "synth.polyphony", 512);
        fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
        fluid_settings_setnum(settings_, "synth.gain", 0.5);
        synth_ = new_fluid_synth(settings_);
        if (!synth_) throw std::runtime_error("cannot create the synthesizer");
        // The last argument resets the presets, so the channels pick up the newly loaded font.
        font_ = fluid_synth_sfload(synth_, soundfont.c_str(), 1);
        if (font_ == FLUID_FAILED) throw std::runtime_error("cannot load the soundfont " + soundfont);
    }
    ~FreshSynth() {
        // The synthesizer refers to its settings, so it has to go first.
        if (synth_) delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
    }
    FreshSynth(const FreshSynth&) = delete;
    FreshSynth& operator=(const FreshSynth&) = delete;
    fluid_synth_t* get() const { return synth_; }
    int font() const { return font_; }

  private:
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    int font_ = -1;
};

}  // namespace

struct SynthRenderer::Impl {
    std::string soundfont;
};

SynthRenderer::SynthRenderer(const std::string& soundfont) : impl_(std::make_unique<Impl>()) {
    QuietLogs();
    impl_->soundfont = soundfont;
    FreshSynth check(soundfont);  // fail here, before any clip, when the soundfont is unusable
}

SynthRenderer::~SynthRenderer() = default;

std::vector<float> SynthRenderer::Render(const std::vector<LayerNotes>& layers, int64_t frames) {
    FreshSynth fresh(impl_->soundfont);
    fluid_synth_t* synth = fresh.get();
    std::vector<MidiEvent> events;
    for (size_t l = 0; l < layers.size(); ++l) {
        const int channel = ChannelOf(l, layers[l].drums);
        // With samples loaded on demand, selecting the program is what brings them in, so it must
        // come before the first note.
        if (fluid_synth_program_select(synth, channel, fresh.font(), layers[l].bank, layers[l].program) !=
            FLUID_OK)
            throw std::runtime_error("the soundfont has no program " + std::to_string(layers[l].program) +
                                     " in bank " + std::to_string(layers[l].bank));
        for (const NoteEvent& n : layers[l].notes) {
            events.push_back({n.start, true, channel, n.key, n.velocity});
            events.push_back({n.end, false, channel, n.key, 0});
        }
    }
    // All layers share one clock, so their events must be merged into time order before playing.
    std::sort(events.begin(), events.end(), Earlier);

    std::vector<float> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
    int64_t done = 0;
    auto renderTo = [&](int64_t frame) {
        while (done < frame) {
            // Long gaps go in blocks: 10000 frames become 4096, 4096 and 1808. A target at or
            // before the current position renders nothing, so events at one frame are sent back to
            // back.
            const int n = static_cast<int>(std::min<int64_t>(frame - done, 4096));
            fluid_synth_write_float(synth, n, left.data() + done, 0, 1, right.data() + done, 0, 1);
            done += n;
        }
    };
    for (const MidiEvent& e : events) {
        // Events past the end are clamped to it: they are still sent, but no audio is rendered
        // after them.
        renderTo(std::min(e.frame, frames));
        if (e.on)
            fluid_synth_noteon(synth, e.channel, e.key, e.velocity);
        else
            fluid_synth_noteoff(synth, e.channel, e.key);
    }
    // Renders what follows the last event, so release tails are kept up to the clip's end.
    renderTo(frames);

    std::vector<float> stereo(static_cast<size_t>(frames) * 2);
    for (int64_t i = 0; i < frames; ++i) {
        stereo[2 * i] = left[i];
        stereo[2 * i + 1] = right[i];
    }
    return stereo;
}

std::string DefaultSoundfont() {
    if (const char* env = std::getenv("BEATSTAGE_SOUNDFONT")) return env;
    return "/usr/share/sounds/sf2/FluidR3_GM.sf2";
}

}  // namespace assetgen
