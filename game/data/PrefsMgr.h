// PrefsMgr: the player's small persistent settings and progress marks, kept in the engine's key/value
// settings store under the keys of PrefConfig. All static; it holds no state of its own.
//
// Encoding: a boolean is the integer 1 or 0 (only exactly 1 reads as true), a 32-bit integer an
// integer, a float a float, a date and time its text form ("yyyy-MM-dd HH:mm:ss"). A missing key reads
// as the row's default. Writes go to the store at once (each is durable on its own).
//
// Misuse is a programming error and throws: an enumerator without a PrefConfig row, a kind other
// than the row's, a key pattern placeholder without a value. Damaged stored data is not: a stored
// date that does not parse reads as the default, with a log line, so start-up never fails on it.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "game/core/LocalDateTime.h"
#include "game/data/PrefKeyDeclare.h"

namespace engine {
class SettingsStore;
}

namespace game {

template <class T>
concept PrefKind = std::same_as<T, bool> || std::same_as<T, int32_t> || std::same_as<T, float> ||
    std::same_as<T, LocalDateTime>;

class PrefsMgr {
  public:
    // Values for the placeholders {0}, {1}, ... of a key pattern.
    using Paras = std::initializer_list<int64_t>;

    template <PrefKind T>
    static T GetValue(PrefKeyDeclare key, Paras paras = {});
    template <PrefKind T>
    static void SetValue(PrefKeyDeclare key, T value, Paras paras = {});
    // Integers and floats: writes the current value plus `value`. Other kinds: does nothing.
    template <PrefKind T>
    static void AddValue(PrefKeyDeclare key, T value, Paras paras = {});

    // The stored key: the pattern with each {n} replaced by the decimal text of paras[n].
    static std::string FormKey(PrefKeyDeclare key, Paras paras = {});

    static bool IsSoundOn();
    static void SetIsSoundOn(bool value);
    static bool IsMusicOn();
    static void SetIsMusicOn(bool value);
    // The volume sliders, 0..1: the music (home tune) and the beats with the other sounds. A level
    // applies while its switch is on.
    static float MusicVolume();
    static void SetMusicVolume(float value);
    static float SoundVolume();
    static void SetSoundVolume(float value);
    static bool IsVibrateOn();
    static void SetIsVibrateOn(bool value);
    static bool IsClickChangeBg();
    static void SetIsClickChangeBg(bool value);
    static bool IsShowTutorialAudition();
    static void SetIsShowTutorialAudition(bool value);
    static bool IsRateGame();
    static void SetIsRateGame(bool value);
    static bool IsFirstPlayMiniGameSnake();
    static void SetIsFirstPlayMiniGameSnake(bool value);
    static int32_t GetBestScoreLevelSnake(int32_t _level);
    static void SetBestScoreLevelSnake(int32_t _level, int32_t _bestscore);

    // The store used: the one given here, else the running engine's. Throws when there is neither.
    static engine::SettingsStore& Store();
    // Puts another store in place (tests, tools); null goes back to the engine's.
    static void UseStore(engine::SettingsStore* store);
};

}  // namespace game
