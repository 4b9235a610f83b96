/*
 * Keeps one decibel level per layout group, changes it through exposed parameters and turns it
 * into the linear gain that a listener receives with each accepted change.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/Decibels.h"
#include "engine/core/Log.h"

namespace engine {

AudioMixer::AudioMixer(MixerLayout layout) : layout_(std::move(layout)) {
    for (const auto& g : layout_.groups()) volumesDb_.push_back(std::min(g.volumeDb, kMaxDb));
}

bool AudioMixer::SetFloat(std::string_view parameter, float db) {
    const ExposedParameter* p = layout_.FindParameter(parameter);
    // NaN must be caught here, since std::min with a NaN first argument would return it and store
    // it.
    if (!p || std::isnan(db)) {
        log::Warning("AUDIO: SetFloat('" + std::string(parameter) +
                     "') ignored: " + (p ? "the level is NaN" : "no exposed parameter of that name"));
        return false;
    }
    // Stored before the listener runs, because GroupGain reads the level back from this entry.
    volumesDb_[p->group] = std::min(db, kMaxDb);
    if (listener_) listener_(p->group, GroupGain(p->group));
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float* db) const {
    const ExposedParameter* p = layout_.FindParameter(parameter);
    if (!p) return false;
    if (db) *db = volumesDb_[p->group];
    return true;
}

float AudioMixer::GroupGain(int group) const {
    return DecibelsToGain(volumesDb_[group]);
}

}  // namespace engine
