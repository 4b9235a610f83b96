/*
 * Plays a clip as one main voice plus overlapping one-shots on the current AudioEngine, and keeps
 * their handles. Start replaces the main voice using the component's fields, and SyncFields later
 * sends a live main voice the volume, loop and group values that changed since. Pause, UnPause and
 * Stop act on both kinds of voice, while time and SetTime concern the main one. Without an engine
 * no sound is started.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/core/GameObject.h"

namespace engine {

// Voice handles and the pending start time are not copied, so destroying a copy cannot stop the
// original's voices.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentT<AudioSource>(other),
      clip(other.clip),
      loop(other.loop),
      volume(other.volume),
      outputAudioMixerGroup(other.outputAudioMixerGroup),
      playOnAwake(other.playOnAwake) {}

AudioSource::~AudioSource() {
    Stop();
}

AudioEngine* AudioSource::Engine() {
    return AudioEngine::Current();
}

std::string AudioSource::VoiceName() const {
    return gameObject() ? gameObject()->name() : std::string();
}

void AudioSource::Play() {
    Start(std::nullopt);
}

void AudioSource::Play(const ScheduledStart& at) {
    Start(at);
}

void AudioSource::Start(const std::optional<ScheduledStart>& at) {
    AudioEngine* audio = Engine();
    if (!audio) return;
    // Just the previous main voice is cut off; one-shots keep sounding.
    audio->Stop(voice_);
    VoiceOptions options = VoiceOptions()
                               .Named(VoiceName())
                               .OnGroup(outputAudioMixerGroup)
                               .WithVolume(volume)
                               .Looping(loop)
                               .From(startTime_);
    options.at = at;
    voice_ = audio->Play(clip, options);
    // The pending start time serves one Play: after SetTime(2.5) with no live voice, the first
    // Play starts 2.5 s in and the next at 0.
    startTime_ = 0.0f;
    sentVolume_ = volume;
    sentLoop_ = loop;
    sentGroup_ = outputAudioMixerGroup;
}

void AudioSource::Pause() {
    if (AudioEngine* audio = Engine()) {
        audio->Pause(voice_);
        for (auto h : oneShots_) audio->Pause(h);
    }
}

void AudioSource::UnPause() {
    if (AudioEngine* audio = Engine()) {
        audio->UnPause(voice_);
        for (auto h : oneShots_) audio->UnPause(h);
    }
}

void AudioSource::Stop() {
    if (AudioEngine* audio = Engine()) {
        audio->Stop(voice_);
        for (auto h : oneShots_) audio->Stop(h);
    }
    // Handles are dropped even when there is no engine to stop them on.
    voice_ = {};
    oneShots_.clear();
    startTime_ = 0.0f;
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    AudioEngine* audio = Engine();
    if (!audio) return;
    PruneOneShots();
    // The volume is fixed at the start: 0.5 scaled by 0.8 plays at 0.4, and SyncFields does not
    // update it later.
    const AudioVoiceHandle h = audio->Play(
        oneShot,
        VoiceOptions().Named(VoiceName()).OnGroup(outputAudioMixerGroup).WithVolume(volume * volumeScale));
    if (h) oneShots_.push_back(h);
}

void AudioSource::PruneOneShots() {
    const AudioEngine* audio = Engine();
    // Paused voices count as alive, so a paused one-shot stays listed and UnPause can still reach
    // it.
    std::erase_if(oneShots_, [audio](AudioVoiceHandle h) { return !audio || !audio->IsAlive(h); });
}

bool AudioSource::isPlaying() const {
    const AudioEngine* audio = Engine();
    if (!audio) return false;
    return audio->IsPlaying(voice_) ||
           std::any_of(oneShots_.begin(), oneShots_.end(),
                       [audio](AudioVoiceHandle h) { return audio->IsPlaying(h); });
}

float AudioSource::time() const {
    const AudioEngine* audio = Engine();
    if (audio && audio->IsAlive(voice_)) return static_cast<float>(audio->Time(voice_));
    return startTime_;
}

void AudioSource::SetTime(float seconds) {
    AudioEngine* audio = Engine();
    if (audio && audio->IsAlive(voice_))
        audio->SetTime(voice_, seconds);
    else
        startTime_ = std::max(0.0f, seconds);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::SyncFields() {
    AudioEngine* audio = Engine();
    if (!audio || !audio->IsAlive(voice_)) return;
    // The assignment inside each call records the sent value, so an unchanged field issues no
    // command on the next pass.
    if (volume != sentVolume_) audio->SetVolume(voice_, sentVolume_ = volume);
    if (loop != sentLoop_) audio->SetLoop(voice_, sentLoop_ = loop);
    if (outputAudioMixerGroup != sentGroup_) audio->SetGroup(voice_, sentGroup_ = outputAudioMixerGroup);
}

}  // namespace engine
