/*
 * Feeds a render function from an SDL playback device. Start brings up SDL's audio subsystem,
 * opens the default output as stereo float and unpauses it; from then on SDL's audio thread calls
 * Callback for one block after another. Stop closes the device before the subsystem it depends on,
 * and also serves as Start's first step, its failure path and the destructor's work.
 */
#include "engine/backend/sdl/SdlAudioDevice.h"

namespace engine {

SdlAudioDevice::~SdlAudioDevice() {
    Stop();
}

bool SdlAudioDevice::Start(const AudioSettings& settings, RenderFn render, void* user, std::string* error) {
    Stop();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("SDL audio: ") + SDL_GetError();
        return false;
    }
    subsystemUp_ = true;
    // Set before the device opens, because the audio thread reads both once playback starts.
    render_ = render;
    user_ = user;

    SDL_AudioSpec want{};
    want.freq = settings.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(settings.bufferFrames);
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to the hardware format itself, so the mixer always runs
    // at the rate the clips were decoded at.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        if (error) *error = std::string("SDL audio: ") + SDL_GetError();
        Stop();
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver ? driver : "unknown";
    rate_ = have.freq;
    bufferFrames_ = have.samples;
    // SDL opens a device paused, so no block is requested until here.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::Stop() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a callback in progress
        device_ = 0;
    }
    if (subsystemUp_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemUp_ = false;
    }
}

std::string SdlAudioDevice::Describe() const {
    return "SDL '" + driver_ + "' driver (" + std::to_string(rate_) + " Hz, " +
           std::to_string(bufferFrames_) + "-frame blocks)";
}

void SdlAudioDevice::Callback(void* self, Uint8* stream, int bytes) {
    auto* d = static_cast<SdlAudioDevice*>(self);
    // A stereo float frame takes 8 bytes, so a 4096-byte block asks for 512 frames.
    d->render_(d->user_, reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace engine
