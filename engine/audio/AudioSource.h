// A sound in the scene, as game code uses it: give it a clip, then Play, Pause, UnPause, Stop;
// read isPlaying() and time(). Plays through AudioEngine::Current() and does nothing without one.
//
// The fields copy with templates; the voice never does, so an instantiated copy starts silent.
// Changes to volume, loop and outputAudioMixerGroup reach a playing voice in LateUpdate, which is
// still within the frame, so they take effect on the same sample as the frame's other commands.
// OnDisable and OnDestroy stop the source (and its one-shots); playOnAwake plays it on enable.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoiceHandle.h"
#include "engine/core/Component.h"

namespace engine {

class AudioEngine;

class AudioSource : public ComponentT<AudioSource> {
  public:
    AudioClipPtr clip;
    bool loop = false;
    float volume = 1.0f;
    std::string outputAudioMixerGroup;  // a mixer group ("Music", "SFX"); empty for the master bus
    bool playOnAwake = false;

    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    // Restarts from the beginning, or from a time set while stopped.
    void Play();
    // The same, started as if at that moment behind the frame (a scheduled start), whatever
    // firing is being run.
    void Play(const ScheduledStart& at);
    void Pause();
    void UnPause();
    void Stop();
    // Fire and forget, over whatever the source is playing; Stop and Pause reach it too.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);

    bool isPlaying() const;
    // Seconds into the clip on this frame's sample; settable while playing or before Play.
    float time() const;
    void SetTime(float seconds);
    float clipLength() const { return clip ? static_cast<float>(clip->length()) : 0.0f; }

    void OnEnable() override;
    void LateUpdate() override { SyncFields(); }
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

  private:
    static AudioEngine* Engine();
    void Start(const std::optional<ScheduledStart>& at);
    void SyncFields();
    void PruneOneShots();
    std::string VoiceName() const;

    AudioVoiceHandle voice_;
    std::vector<AudioVoiceHandle> oneShots_;
    float startTime_ = 0.0f;
    float sentVolume_ = 1.0f;
    bool sentLoop_ = false;
    std::string sentGroup_;
};

}  // namespace engine
