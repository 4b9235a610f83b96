#include "SynthRenderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <tuple>

namespace assetgen {
namespace {

struct MidiEvent {
    int64_t frame;
    bool on;
    int channel;
    int key;
    int velocity;
};

// Offs before ons at one frame, so a repeated key restarts instead of being cut at once.
bool Earlier(const MidiEvent& a, const MidiEvent& b) {
    return std::make_tuple(a.frame, a.on, a.channel, a.key) < std::make_tuple(b.frame, b.on, b.channel, b.key);
}

int ChannelOf(size_t layer, bool drums) {
    if (drums) return 9;
    const int c = static_cast<int>(layer);
    return c >= 9 ? c + 1 : c;
}

}  // namespace

struct SynthRenderer::Impl {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    int font = -1;
};

SynthRenderer::SynthRenderer(const std::string& soundfont) : impl_(std::make_unique<Impl>()) {
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    impl_->settings = new_fluid_settings();
    fluid_settings_setnum(impl_->settings, "synth.sample-rate", kSampleRate);
    fluid_settings_setint(impl_->settings, "synth.reverb.active", 0);
    fluid_settings_setint(impl_->settings, "synth.chorus.active", 0);
    fluid_settings_setint(impl_->settings, "synth.cpu-cores", 1);
    fluid_settings_setint(impl_->settings, "synth.polyphony", 512);
    fluid_settings_setnum(impl_->settings, "synth.gain", 0.5);
    impl_->synth = new_fluid_synth(impl_->settings);
    if (!impl_->synth) throw std::runtime_error("cannot create the synthesizer");
    impl_->font = fluid_synth_sfload(impl_->synth, soundfont.c_str(), 1);
    if (impl_->font == FLUID_FAILED) throw std::runtime_error("cannot load the soundfont " + soundfont);
}

SynthRenderer::~SynthRenderer() {
    if (impl_->synth) delete_fluid_synth(impl_->synth);
    if (impl_->settings) delete_fluid_settings(impl_->settings);
}

std::vector<float> SynthRenderer::Render(const std::vector<LayerNotes>& layers, int64_t frames) {
    fluid_synth_t* synth = impl_->synth;
    fluid_synth_system_reset(synth);
    std::vector<MidiEvent> events;
    for (size_t l = 0; l < layers.size(); ++l) {
        const int channel = ChannelOf(l, layers[l].drums);
        fluid_synth_program_select(synth, channel, impl_->font, layers[l].bank, layers[l].program);
        for (const NoteEvent& n : layers[l].notes) {
            events.push_back({n.start, true, channel, n.key, n.velocity});
            events.push_back({n.end, false, channel, n.key, 0});
        }
    }
    std::sort(events.begin(), events.end(), Earlier);

    std::vector<float> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
    int64_t done = 0;
    auto renderTo = [&](int64_t frame) {
        while (done < frame) {
            const int n = static_cast<int>(std::min<int64_t>(frame - done, 4096));
            fluid_synth_write_float(synth, n, left.data() + done, 0, 1, right.data() + done, 0, 1);
            done += n;
        }
    };
    for (const MidiEvent& e : events) {
        renderTo(std::min(e.frame, frames));
        if (e.on) fluid_synth_noteon(synth, e.channel, e.key, e.velocity);
        else fluid_synth_noteoff(synth, e.channel, e.key);
    }
    renderTo(frames);
    fluid_synth_all_sounds_off(synth, -1);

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
