/*
 * Reads and writes typed settings in a key/value store, with PrefConfig deciding each setting's
 * key text and kind. A call first checks the requested type against the row's default, then builds
 * the stored key, then picks the store, and only then touches data. The named accessors at the end
 * are thin wrappers over GetValue and SetValue; those for sound and music also keep volumes within
 * 0..1 and inform the audio manager after storing. The one piece of shared state is the optional
 * replacement store.
 */
#include "game/data/PrefsMgr.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "game/core/EnumText.h"
#include "game/core/GameMgr.h"
#include "game/data/PrefConfig.h"
#include "game/ui/AudioMgr.h"

namespace game {
namespace {

// Not owned: whoever passes a store to UseStore must keep it alive until another store or null
// replaces it.
engine::SettingsStore* overrideStore = nullptr;

const PrefRow& RowOf(PrefKeyDeclare key) {
    const auto& table = PrefConfig::KeyPrefs();
    auto it = table.find(key);
    if (it == table.end())
        throw std::out_of_range("PREFS: PrefKeyDeclare " + EnumToString(key) +
                                " has no row in PrefConfig.KeyPrefs");
    return it->second;
}

// Serves both as the default lookup and as the kind check. get_if yields null when the row's
// variant holds another type, so DefaultOf<float> for Sound, whose default is the boolean true,
// throws.
template <class T>
T DefaultOf(PrefKeyDeclare key) {
    const PrefRow& row = RowOf(key);
    if (const T* value = std::get_if<T>(&row.defaultValue)) return *value;
    throw std::logic_error("PREFS: '" + std::string(row.keyPattern) +
                           "' is not read or written as this kind");
}

int32_t SaturatedAdd(int32_t a, int32_t b) {
    // Summed in 64 bits because signed 32-bit overflow is undefined behaviour. 2147483647 + 1
    // gives 2147483648 here, which is then held at 2147483647.
    const int64_t sum = int64_t{a} + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

}  // namespace

engine::SettingsStore& PrefsMgr::Store() {
    // The replacement is tested first, so with one in place no engine runtime is needed.
    if (overrideStore) return *overrideStore;
    if (engine::Runtime* runtime = engine::Runtime::Current()) return runtime->settings();
    throw std::logic_error("PREFS: no settings store: no engine runtime is running");
}

void PrefsMgr::UseStore(engine::SettingsStore* store) {
    overrideStore = store;
}

// Copies the pattern character by character and swaps placeholders for numbers:
// "BestScoreLevelSnake_{0}" with {12} becomes "BestScoreLevelSnake_12". Surplus values are
// ignored. paras only refers to an array owned by the caller's expression, so it must not be kept
// beyond the call.
std::string PrefsMgr::FormKey(PrefKeyDeclare key, Paras paras) {
    const std::string_view pattern = RowOf(key).keyPattern;
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // Doubled braces must be handled before single ones; otherwise "{{0}}", which should yield
        // the literal text "{0}", would be taken as a placeholder.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;  // "{{" and "}}" stand for one brace
            ++i;
            continue;
        }
        if (c == '}')
            throw std::invalid_argument("PREFS: stray '}' in key pattern '" + std::string(pattern) + "'");
        if (c != '{') {
            out += c;
            continue;
        }
        const size_t close = pattern.find('}', i);
        size_t index = 0;
        // An unclosed brace gives npos and "{}" gives close == i + 1; both count as having no
        // digits and end in the throw below.
        bool digits = close != std::string_view::npos && close > i + 1;
        for (size_t j = i + 1; digits && j < close; ++j) {
            digits = pattern[j] >= '0' && pattern[j] <= '9';
            // Builds the decimal index digit by digit: "{12}" gives 1, then 1 * 10 + 2 = 12. After
            // a non-digit the result is meaningless, but the loop stops and the check below
            // rejects it.
            index = index * 10 + static_cast<size_t>(pattern[j] - '0');
        }
        if (!digits || index >= paras.size())
            throw std::invalid_argument(
                "PREFS: key pattern '" + std::string(pattern) + "' needs a value for " +
                std::string(pattern.substr(i, close == std::string_view::npos ? 1 : close - i + 1)));
        out += std::to_string(paras.begin()[index]);
        // Continues from the closing brace; the loop's own increment then steps past it.
        i = close;
    }
    return out;
}

template <PrefKind T>
T PrefsMgr::GetValue(PrefKeyDeclare key, Paras paras) {
    // Fetched before the store is touched, so a wrong kind throws even when a value is stored.
    const T fallback = DefaultOf<T>(key);
    const std::string stored = FormKey(key, paras);
    const engine::SettingsStore& store = Store();
    if constexpr (std::same_as<T, int32_t>) {
        // The store hands back 64 bits, so the range is checked before narrowing. A stored
        // 3000000000 is not clamped: it reads as the row's default, and the stored value stays as
        // it is.
        const int64_t value = store.GetInt(stored, fallback);
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
            engine::log::Warning("PREFS: '" + stored + "' holds " + std::to_string(value) +
                                 ", beyond a 32-bit integer; reading the default");
            return fallback;
        }
        return static_cast<int32_t>(value);
    } else if constexpr (std::same_as<T, float>) {
        return static_cast<float>(store.GetFloat(stored, fallback));
    } else if constexpr (std::same_as<T, bool>) {
        // The default is encoded the same way as a stored boolean, so a missing key goes through
        // the same comparison; a stored 2 reads as false.
        return store.GetInt(stored, fallback ? 1 : 0) == 1;
    } else {
        // The default is passed as text, so a missing key takes the same parsing path as a stored
        // date.
        const std::string text = store.GetString(stored, FormatLocalDateTime(fallback));
        if (auto value = ParseLocalDateTime(text)) return *value;
        engine::log::Warning("PREFS: '" + stored + "' holds '" + text +
                             "', which is not a date and time (yyyy-MM-dd HH:mm:ss); reading the default");
        return fallback;
    }
}

// The kind check and the key building can both throw, and both run before the write, so a rejected
// call leaves the store unchanged.
template <PrefKind T>
void PrefsMgr::SetValue(PrefKeyDeclare key, T value, Paras paras) {
    DefaultOf<T>(key);  // the kind must be the row's
    const std::string stored = FormKey(key, paras);
    engine::SettingsStore& store = Store();
    if constexpr (std::same_as<T, int32_t>) {
        store.SetInt(stored, value);
    } else if constexpr (std::same_as<T, float>) {
        store.SetFloat(stored, value);
    } else if constexpr (std::same_as<T, bool>) {
        store.SetInt(stored, value ? 1 : 0);
    } else {
        store.SetString(stored, FormatLocalDateTime(value));
    }
}

// A separate read and write, not one atomic step. Integers stop at the 32-bit limits instead of
// wrapping; floats are not clamped here. A missing key counts from the row's default.
template <PrefKind T>
void PrefsMgr::AddValue(PrefKeyDeclare key, T value, Paras paras) {
    if constexpr (std::same_as<T, int32_t>) {
        SetValue<int32_t>(key, SaturatedAdd(GetValue<int32_t>(key, paras), value), paras);
    } else if constexpr (std::same_as<T, float>) {
        SetValue<float>(key, GetValue<float>(key, paras) + value, paras);
    } else {
        RowOf(key);  // still an error for an enumerator without a row
    }
}

// The template bodies are visible only in this source file, so other files can link just to the
// instantiations listed here. A further kind needs entries here as well as in PrefKind and
// PrefValue.
template bool PrefsMgr::GetValue<bool>(PrefKeyDeclare, Paras);
template int32_t PrefsMgr::GetValue<int32_t>(PrefKeyDeclare, Paras);
template float PrefsMgr::GetValue<float>(PrefKeyDeclare, Paras);
template LocalDateTime PrefsMgr::GetValue<LocalDateTime>(PrefKeyDeclare, Paras);
template void PrefsMgr::SetValue<bool>(PrefKeyDeclare, bool, Paras);
template void PrefsMgr::SetValue<int32_t>(PrefKeyDeclare, int32_t, Paras);
template void PrefsMgr::SetValue<float>(PrefKeyDeclare, float, Paras);
template void PrefsMgr::SetValue<LocalDateTime>(PrefKeyDeclare, LocalDateTime, Paras);
template void PrefsMgr::AddValue<bool>(PrefKeyDeclare, bool, Paras);
template void PrefsMgr::AddValue<int32_t>(PrefKeyDeclare, int32_t, Paras);
template void PrefsMgr::AddValue<float>(PrefKeyDeclare, float, Paras);
template void PrefsMgr::AddValue<LocalDateTime>(PrefKeyDeclare, LocalDateTime, Paras);

// Sound and music writes also switch the mixer levels, when the root's audio manager exists.
static AudioMgr* RootAudio() {
    // Null while there is no root or it has no audio manager; the setters then only store the
    // value.
    return GameMgr::instance ? GameMgr::instance->audioMgr.get() : nullptr;
}

bool PrefsMgr::IsSoundOn() {
    return GetValue<bool>(PrefKeyDeclare::Sound);
}
void PrefsMgr::SetIsSoundOn(bool value) {
    SetValue(PrefKeyDeclare::Sound, value);
    if (AudioMgr* audio = RootAudio()) audio->SetSoundOn(value);
}
bool PrefsMgr::IsMusicOn() {
    return GetValue<bool>(PrefKeyDeclare::Music);
}
void PrefsMgr::SetIsMusicOn(bool value) {
    SetValue(PrefKeyDeclare::Music, value);
    if (AudioMgr* audio = RootAudio()) audio->SetMusicOn(value);
}
float PrefsMgr::MusicVolume() {
    // Clamped on reading too, since the store may hold a value that did not come through the
    // setter: 1.5 reads as 1.
    return std::clamp(GetValue<float>(PrefKeyDeclare::MusicVolume), 0.0f, 1.0f);
}
void PrefsMgr::SetMusicVolume(float value) {
    SetValue(PrefKeyDeclare::MusicVolume, std::clamp(value, 0.0f, 1.0f));
    // Sends the stored switch again, not the level, so moving the slider leaves muted music muted.
    if (AudioMgr* audio = RootAudio()) audio->SetMusicOn(IsMusicOn());
}
float PrefsMgr::SoundVolume() {
    return std::clamp(GetValue<float>(PrefKeyDeclare::SoundVolume), 0.0f, 1.0f);
}
void PrefsMgr::SetSoundVolume(float value) {
    SetValue(PrefKeyDeclare::SoundVolume, std::clamp(value, 0.0f, 1.0f));
    // As for music: the switch keeps its stored state while the level changes.
    if (AudioMgr* audio = RootAudio()) audio->SetSoundOn(IsSoundOn());
}
bool PrefsMgr::IsVibrateOn() {
    return GetValue<bool>(PrefKeyDeclare::Vibrate);
}
void PrefsMgr::SetIsVibrateOn(bool value) {
    SetValue(PrefKeyDeclare::Vibrate, value);
}
bool PrefsMgr::IsClickChangeBg() {
    return GetValue<bool>(PrefKeyDeclare::IsClickChangeBg);
}
void PrefsMgr::SetIsClickChangeBg(bool value) {
    SetValue(PrefKeyDeclare::IsClickChangeBg, value);
}
bool PrefsMgr::IsShowTutorialAudition() {
    return GetValue<bool>(PrefKeyDeclare::IsShowTutorialAudition);
}
void PrefsMgr::SetIsShowTutorialAudition(bool value) {
    SetValue(PrefKeyDeclare::IsShowTutorialAudition, value);
}
bool PrefsMgr::IsRateGame() {
    return GetValue<bool>(PrefKeyDeclare::RateGame);
}
void PrefsMgr::SetIsRateGame(bool value) {
    SetValue(PrefKeyDeclare::RateGame, value);
}
bool PrefsMgr::IsFirstPlayMiniGameSnake() {
    return GetValue<bool>(PrefKeyDeclare::FirstPlaySnake);
}
void PrefsMgr::SetIsFirstPlayMiniGameSnake(bool value) {
    SetValue(PrefKeyDeclare::FirstPlaySnake, value);
}

// Each level has its own key, so level 3 reads "BestScoreLevelSnake_3", and a level without a
// stored score gives 0.
int32_t PrefsMgr::GetBestScoreLevelSnake(int32_t _level) {
    return GetValue<int32_t>(PrefKeyDeclare::BestScoreLevelSnake, {_level});
}

// Overwrites without comparing; a caller that wants to keep the higher score must check
// GetBestScoreLevelSnake first.
void PrefsMgr::SetBestScoreLevelSnake(int32_t _level, int32_t _bestscore) {
    SetValue(PrefKeyDeclare::BestScoreLevelSnake, _bestscore, {_level});
}

}  // namespace game
