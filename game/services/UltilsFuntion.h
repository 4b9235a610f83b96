// The framework's general-purpose functions: packaged text and sprites by path, enumeration names,
// in-place shuffling, a weighted pick and whether the first touch is on the interface. Stateless;
// every random draw goes through engine::Random.
#pragma once

#include <charconv>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "game/core/EnumNames.h"
#include "game/services/RandomData.h"

namespace VondelFramework {

class UltilsFuntion {
  public:
    // The whole text of a packaged text resource; "" when it is missing or is not text.
    static std::string LoadTextFile(const std::string& path);
    // "path" loads that sprite; "sheet,name" the sprite of that name in that sheet (split at the
    // first comma, so the name may hold commas). Null for "" or when nothing matches.
    static engine::SpritePtr LoadSpriteFromPath(const std::string& path);
    // The first sprite of the sheet whose name is exactly `spriteName`, or null.
    static engine::SpritePtr LoadSubSprite(const std::string& sheetPath, const std::string& spriteName);

    // A value's name in any letter case, or a decimal number taken as the value itself (defined
    // or not, as stored data may hold values a later version adds). Surrounding spaces are
    // ignored: remote lists arrive as "Gym, Wedding". Anything else throws std::invalid_argument.
    template <class T>
    static T ParseEnum(std::string_view text);

    // Draws elements out of the list one by one, uniformly, and puts them back in drawn order.
    template <class T>
    static void ShuffleList(std::vector<T>& list);

    // Inverted sense, kept because every caller reads it this way: TRUE when the first touch is
    // NOT over an interface element (or there is no touch), false when it is over one.
    static bool isClickOverUI();

    // Draws a number in [0, 100] and picks the first item whose running sum of probabilities is
    // above it; runs its callBack. Null when the weights do not reach the draw.
    static const RandomData* RandomItem(const std::vector<RandomData>& list);
    // The same pick for a given draw.
    static const RandomData* RandomItem(const std::vector<RandomData>& list, float drawn);

  private:
    static bool EqualsIgnoringCase(std::string_view a, std::string_view b);
    static std::string_view TrimSpaces(std::string_view text);
    [[noreturn]] static void ThrowNotAValue(std::string_view text);
};

template <class T>
T UltilsFuntion::ParseEnum(std::string_view text) {
    static_assert(std::is_enum_v<T>);
    const std::string_view trimmed = TrimSpaces(text);
    for (const auto& entry : EnumNames<T>::list)
        if (EqualsIgnoringCase(entry.name, trimmed)) return entry.value;

    std::string_view digits = trimmed;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::underlying_type_t<T> number{};
    const char* end = digits.data() + digits.size();
    auto [stop, error] = std::from_chars(digits.data(), end, number);
    if (digits.empty() || error != std::errc() || stop != end) ThrowNotAValue(text);
    return static_cast<T>(number);
}

template <class T>
void UltilsFuntion::ShuffleList(std::vector<T>& list) {
    std::vector<T> drawn;
    drawn.reserve(list.size());
    while (!list.empty()) {
        const int index = engine::Random::Range(0, static_cast<int>(list.size()));
        drawn.push_back(std::move(list[index]));
        list.erase(list.begin() + index);
    }
    for (T& item : drawn) list.push_back(std::move(item));
}

}  // namespace VondelFramework
