// PopupChooseLevelSnake: the list of snake maps, opened from the home screen. One card per map of
// "dataMapSnake", built once when the popup is created, shows the map's thumbnail ("iconMap") and,
// for a locked map, its "lock". Tapping an open card enters the map; tapping a locked one takes the
// lock off at once (for this run) and enters the map when the rewarded video grants its reward.
// Entering draws the theme at random (Baby or Children on the installation's first snake game).
#pragma once

#include <vector>

#include "game/core/BeatMode.h"
#include "game/ui/BaseUI.h"
#include "game/ui/ItemGridLayout.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class PopupChooseLevelSnake : public engine::ComponentT<PopupChooseLevelSnake, BaseUI> {
  public:
    static constexpr const char* kCardPrefabPath = "UI/btMapSnakePrefab";
    // The themes a snake game draws from; RatDance is left out.
    static constexpr BeatMode kThemes[] = {BeatMode::Baby,    BeatMode::Children, BeatMode::Gym,
                                           BeatMode::Wedding, BeatMode::Office,   BeatMode::SquidGame,
                                           BeatMode::Old,     BeatMode::Student,  BeatMode::Ghost};

    engine::Transform* trContainLevel = nullptr;
    ItemGridLayout cardGrid{2, {420, 470}, {40, 36}};

    void GetAllComponents() override;
    void SetUIEvents() override;

    void OnClickMap(int level);
    void EnterMap(int level);
    // The card of map `level`, or null.
    engine::GameObject* Card(int level) const;
    static BeatMode DrawTheme();

  private:
    void BuildCards();
    void Close();

    std::vector<engine::GameObject*> cards_;
    std::vector<engine::GameObject*> locks_;
};

}  // namespace game
