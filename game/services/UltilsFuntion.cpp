#include "game/services/UltilsFuntion.h"

#include <algorithm>
#include <cctype>

#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/ui/EventSystem.h"

namespace VondelFramework {

std::string UltilsFuntion::LoadTextFile(const std::string& path) {
    std::optional<std::string> text = engine::Resources::Instance().LoadText(path);
    // A path with its extension reaches any file; a NUL byte means it is not text (an image, a clip).
    if (!text || text->find('\0') != std::string::npos) return {};
    return *text;
}

engine::SpritePtr UltilsFuntion::LoadSpriteFromPath(const std::string& path) {
    if (path.empty()) return nullptr;
    const size_t comma = path.find(',');
    if (comma == std::string::npos) return engine::Resources::Instance().LoadSprite(path);
    return LoadSubSprite(path.substr(0, comma), path.substr(comma + 1));
}

engine::SpritePtr UltilsFuntion::LoadSubSprite(const std::string& sheetPath, const std::string& spriteName) {
    for (const engine::SpritePtr& sprite : engine::Resources::Instance().LoadSprites(sheetPath))
        if (sprite->name == spriteName) return sprite;
    return nullptr;
}

bool UltilsFuntion::isClickOverUI() {
    if (engine::Input::TouchCount() == 0) return true;
    // Asked of the canvases now rather than of the event system's record from the start of the
    // frame, so it holds for touches the event system has not processed.
    return !engine::EventSystem::IsPointOverUI(engine::Input::GetTouch(0).position);
}

const RandomData* UltilsFuntion::RandomItem(const std::vector<RandomData>& list) {
    return RandomItem(list, engine::Random::Range(0.0f, 100.0f));
}

const RandomData* UltilsFuntion::RandomItem(const std::vector<RandomData>& list, float drawn) {
    float sum = 0;
    for (const RandomData& item : list) {
        sum += item.probability;
        if (drawn < sum) {
            if (item.callBack) item.callBack();
            return &item;
        }
    }
    return nullptr;
}

bool UltilsFuntion::EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view UltilsFuntion::TrimSpaces(std::string_view text) {
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

void UltilsFuntion::ThrowNotAValue(std::string_view text) {
    throw std::invalid_argument("'" + std::string(text) + "' names no value of the enumeration");
}

}  // namespace VondelFramework
