// The backend contract for sound output: a device pulls interleaved stereo float blocks from a
// render function on its own thread. The SDL device implements it (engine/backend/sdl); without
// one the AudioEngine renders in lockstep on the main thread and plays nothing.
#pragma once

#include <string>

#include "engine/audio/AudioSettings.h"

namespace engine {

class AudioDevice {
  public:
    // Called on the device's thread; must fill `frames` stereo frames.
    using RenderFn = void (*)(void* user, float* interleaved, int frames);

    virtual ~AudioDevice() = default;

    // Opens at exactly settings.sampleRate, stereo float, blocks of at most settings.bufferFrames,
    // and starts pulling. False, with the reason in `error`, when no device can be had.
    virtual bool Start(const AudioSettings& settings, RenderFn render, void* user, std::string* error) = 0;
    // Returns once no render call is running and none will start.
    virtual void Stop() = 0;
    // For logs: driver and device names.
    virtual std::string Describe() const = 0;
};

}  // namespace engine
