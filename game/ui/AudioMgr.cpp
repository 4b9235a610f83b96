/*
 * Plays each sound through one recorded source or through a pooled copy of that source's object
 * tree. The constructor and PlaySound share CreateAudioSource, so a sound without a live source
 * gets another attempt when it is next played. The switches convert the stored volume to decibels
 * and write it to the mixer. They read the volume from PrefsMgr at that moment, so a new volume
 * must be stored before the switch is called.
 */
#include "game/ui/AudioMgr.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/audio/AudioEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "game/core/EnumText.h"
#include "game/data/PrefsMgr.h"
#include "game/ui/AudioConfig.h"
#include "game/ui/PooledSoundCopy.h"

namespace game {
namespace {

// The source may sit on a child, while activating and copying concern the whole tree, so this
// climbs to the root.
engine::GameObject* InstanceOf(engine::AudioSource& source) {
    engine::GameObject* o = source.gameObject();
    while (o->parent()) o = o->parent();
    return o;
}

void WarnSilent(SoundID soundId, const std::string& why) {
    engine::log::Warning("AUDIO: sound " + EnumToString(soundId) + " stays silent: " + why);
}

}  // namespace

AudioMgr::AudioMgr(GameMgr* gameMgr, DelayActionFn delayAction)
    : gameMgr(gameMgr),
      IDMixer_music("MusicVolume"),
      IDMixer_sound("SoundVolume"),
      delayAction_(std::move(delayAction)) {
    // The mixer has to be set before the switches are applied below, since SetLevel does nothing
    // while it is null.
    if (engine::AudioEngine* audio = engine::AudioEngine::Current())
        mainMixed = &audio->mixer();
    else
        engine::log::Warning("AUDIO: no audio engine is running; the music and sound switches do nothing");
    for (const auto& row : AudioConfig::dictAudioPaths()) CreateAudioSource(row.first);
    SetMusicOn(PrefsMgr::IsMusicOn());
    SetSoundOn(PrefsMgr::IsSoundOn());
}

engine::AudioSource* AudioMgr::RecordedSource(SoundID soundId) const {
    auto it = dictAudiosource.find(soundId);
    // A missing entry and a reference whose source is gone both come out as null, which makes
    // PlaySound create a new instance.
    return it == dictAudiosource.end() ? nullptr : it->second.get();
}

engine::AudioSource* AudioMgr::CreateAudioSource(SoundID soundId) {
    const auto& paths = AudioConfig::dictAudioPaths();
    auto row = paths.find(soundId);
    if (row == paths.end()) {
        WarnSilent(soundId, "AudioConfig has no row for it");
        return nullptr;
    }
    const std::string& path = row->second;
    const engine::GameObject* prefab = engine::Resources::Instance().LoadTemplate(path);
    if (!prefab) {
        WarnSilent(soundId, "no sound template '" + path + "' in the packaged resources");
        return nullptr;
    }
    engine::World* world = engine::World::Current();
    if (!world) {
        WarnSilent(soundId, "there is no World to hold its instance");
        return nullptr;
    }
    // Made inactive before it enters the World, so no hook (nor a playOnAwake) runs yet.
    std::unique_ptr<engine::GameObject> tree = prefab->Clone();
    tree->SetActive(false);
    engine::GameObject* instance = world->Adopt(std::move(tree));
    instance->DontDestroyOnLoad();
    // The search is told to include inactive objects, because the instance was deactivated just
    // above.
    engine::AudioSource* source = instance->GetComponentInChildren<engine::AudioSource>(true);
    if (!source) {
        WarnSilent(soundId, "the template '" + path + "' has no AudioSource");
        // The useless instance is removed, so repeated attempts to play this sound don't pile up
        // objects in the World.
        world->Destroy(instance);
        return nullptr;
    }
    dictAudiosource[soundId] = source;
    return source;
}

void AudioMgr::PlaySound(SoundID soundId, bool ignoreDuplicate) {
    engine::AudioSource* source = RecordedSource(soundId);
    if (!source) source = CreateAudioSource(soundId);
    if (!source) return;
    if (ignoreDuplicate) {
        // The instance was created inactive, so it is activated before its source is played.
        InstanceOf(*source)->SetActive(true);
        source->Play();
    } else {
        PlayPooledCopy(*InstanceOf(*source), delayAction_);
    }
}

void AudioMgr::StopSound(SoundID soundId) {
    if (engine::AudioSource* source = RecordedSource(soundId)) source->Stop();
}

namespace {

// A slider's 0..1 below the switch's full level, in decibels; the bottom of the slider is silence.
float SliderLevel(float full, float volume) {
    // Written as a negated comparison so that NaN also counts as silence; it also keeps zero and
    // negative values away from the logarithm.
    if (!(volume > 0.001f)) return AudioConfig::VOLUME_OFF;
    // With full at 0 dB, a volume of 1 gives 0 dB, 0.5 about -6 dB and 0.1 gives -20 dB. Just
    // above the cutoff the result is near -60 dB, so the lower bound matters only for a much lower
    // full level.
    return std::max(AudioConfig::VOLUME_OFF, full + 20.0f * std::log10(volume));
}

}  // namespace

// On means the level of the stored volume, so it is 0 dB only when that volume is 1.
void AudioMgr::SetMusicOn(bool on) {
    SetLevel(IDMixer_music, on ? SliderLevel(AudioConfig::MAX_MUSIC_VOLUME, PrefsMgr::MusicVolume())
                               : AudioConfig::VOLUME_OFF);
}

void AudioMgr::SetSoundOn(bool on) {
    SetLevel(IDMixer_sound, on ? SliderLevel(AudioConfig::MAX_SFX_VOLUME, PrefsMgr::SoundVolume())
                               : AudioConfig::VOLUME_OFF);
}

void AudioMgr::SetLevel(const std::string& parameter, float db) {
    if (mainMixed) mainMixed->SetFloat(parameter, db);  // an unknown parameter is logged there
}

}  // namespace game
