// The mixer as game code sees it: the layout's groups and their levels, set through exposed
// parameters in decibels (0 dB unity, -90 dB or below silent), as in
//   mixer.SetFloat("MusicVolume", on ? 0.0f : -90.0f);
// Lives on the main thread; every change is passed to a listener (the AudioEngine), which stamps
// it for the audio thread like any other command of the frame.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/audio/MixerLayout.h"

namespace engine {

class AudioMixer {
  public:
    using GainListener = std::function<void(int group, float linearGain)>;

    explicit AudioMixer(MixerLayout layout);

    // False (and a log line) for an unknown parameter or a NaN; levels above kMaxDb are capped.
    bool SetFloat(std::string_view parameter, float db);
    // False when the parameter is unknown; `db` is left untouched then.
    bool GetFloat(std::string_view parameter, float* db) const;

    const MixerLayout& layout() const { return layout_; }
    int FindGroup(std::string_view name) const { return layout_.FindGroup(name); }
    float GroupVolumeDb(int group) const { return volumesDb_[group]; }
    float GroupGain(int group) const;

    void SetListener(GainListener listener) { listener_ = std::move(listener); }

  private:
    MixerLayout layout_;
    std::vector<float> volumesDb_;
    GainListener listener_;
};

}  // namespace engine
