// The SDL2 audio output: opens the default device at exactly the mixer's format (SDL converts if
// the hardware wants another) and calls the render function from SDL's audio thread. Works with
// SDL_AUDIODRIVER=dummy, which pulls blocks on a timer without a sound card.
#pragma once

#include <SDL.h>

#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

class SdlAudioDevice : public AudioDevice {
  public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool Start(const AudioSettings& settings, RenderFn render, void* user, std::string* error) override;
    void Stop() override;
    std::string Describe() const override;

  private:
    static void Callback(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    bool subsystemUp_ = false;
    RenderFn render_ = nullptr;
    void* user_ = nullptr;
    std::string driver_;
    int rate_ = 0;
    int bufferFrames_ = 0;
};

}  // namespace engine
