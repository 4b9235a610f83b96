/*
 * Ties the type name "AudioSource" and its field names to the C++ class and its members, so that
 * the registry can reach them by name.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& r) {
    r.Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
        .Field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace engine
