// AudioMgr: the game's interface sounds and home music, and the music and sound switches. Built by
// the root right after PopupMgr; reached as GameMgr::instance->audioMgr.
//
// Construction keeps one live instance of every template of AudioConfig::dictAudioPaths: a root of
// the current World, inactive, surviving scene changes, its AudioSource recorded under its SoundID.
// Then the stored preferences are put on the mixer, so a switch turned off in an earlier run is off
// from the first frame.
//
// PlaySound(id) activates that instance and restarts its source: plays of one sound never overlap.
// PlaySound(id, false) plays a pooled copy instead (PlayPooledCopy), so plays overlap; the copy goes
// back to the pool after its clip's length in real time, the clock the audio itself runs on.
// StopSound stops the instance only; copies play out.
//
// The mixer "MainMixed" is the engine's one mixer (AudioEngine::Current()), whose layout is the
// packaged assets/audio/mixer.json. The switches set its exposed levels "MusicVolume" and
// "SoundVolume" to 0 dB (on) or -90 dB (off); what is playing keeps playing at that level.
//
// Faults: a template missing from the packaged resources (or without an AudioSource) is a log line
// and that sound stays silent; it is looked for again at its next play. A malformed template throws
// engine::ContentError. Without an audio engine the switches do nothing (a log line at construction).
// Main thread only.
#pragma once

#include <map>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "game/ui/RealTimeDelay.h"
#include "game/ui/SoundID.h"

namespace game {

class GameMgr;

class AudioMgr {
  public:
    // `delayAction` is the real-time wait that gives pooled copies back (GameMgr::DelayAction's
    // contract); tests may pass their own.
    explicit AudioMgr(GameMgr* gameMgr, DelayActionFn delayAction = RealTimeDelay());
    AudioMgr(const AudioMgr&) = delete;
    AudioMgr& operator=(const AudioMgr&) = delete;

    void PlaySound(SoundID soundId, bool ignoreDuplicate = true);
    void StopSound(SoundID soundId);
    // Write-only switches: 0 dB when true, -90 dB when false.
    void SetMusicOn(bool on);
    void SetSoundOn(bool on);

    // The recorded source of a sound's live instance; null when it has none (yet).
    engine::AudioSource* RecordedSource(SoundID soundId) const;

    GameMgr* gameMgr;
    std::map<SoundID, engine::WeakRef<engine::AudioSource>> dictAudiosource;
    engine::AudioMixer* mainMixed = nullptr;
    std::string IDMixer_music;
    std::string IDMixer_sound;

  private:
    // Construction step for one row: the live instance and its recorded source; null on a fault.
    engine::AudioSource* CreateAudioSource(SoundID soundId);
    void SetLevel(const std::string& parameter, float db);

    DelayActionFn delayAction_;
};

}  // namespace game
