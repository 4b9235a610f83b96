// ItemBackground: one entry of the background chooser (template "UI/itemBgPrefab"): a tappable
// card with the background's picture "iconBg", the mark "selected" of the background in use, the
// lock "lock" shown while a rewarded video is still needed, and an optional caption "txt_name".
// The chooser builds one per background record and keeps it for the run.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class ItemBackground : public engine::ComponentT<ItemBackground> {
  public:
    ItemBackground() = default;
    // A copy (from the template) finds its own children when it wakes.
    ItemBackground(const ItemBackground& other) : ComponentT(other) {}

    engine::Image* iconBg = nullptr;
    engine::GameObject* goSelected = nullptr;
    engine::GameObject* goLock = nullptr;
    engine::Text* txtName = nullptr;
    engine::Button* button = nullptr;

    // Finds the parts; also done on first use, as the chooser sets an item up in its own creation,
    // before the engine has woken the item.
    void Awake() override;

    // A missing sprite keeps the card's own colour, so the caption still tells the item apart.
    void SetIcon(const engine::SpritePtr& sprite);
    void SetCaption(const std::string& caption);
    void SetSelected(bool isSelected);
    void SetLocked(bool isLocked);
    bool IsLocked() const;
    // Replaces whatever the card did when tapped.
    void SetOnClick(std::function<void()> onClick);

  private:
    void FindParts();

    bool found_ = false;
};

}  // namespace game
