// PopupChooseLevelAudition: the audition level list, opened from the home screen. One card
// ("UI/levelAuditionPrefab") per level of the catalogue, in order, built once when the popup is
// created: the difficulty badge, "Level {0}", the theme's animated picture under "mask" and the
// lock badge "ads". Playing a locked level asks for a rewarded video every time and enters only
// from its reward; the lock itself stays.
//
// Entering a level sets the game mode, the level and its theme, reshuffles the level's step beats
// when the remote flag IsShuffleBeatAudition is on (ShuffleStepBeats), starts the gameplay scene and
// logs "PlayMiniGame". A theme with fewer playable beats than the level has steps keeps the beats
// of the remaining steps as they were.
#pragma once

#include <vector>

#include "game/audition/AuditionPopup.h"
#include "game/ui/ItemGridLayout.h"

namespace engine {
class GameObject;
}

namespace game {

struct DataMiniGameAudition;

class PopupChooseLevelAudition : public engine::ComponentT<PopupChooseLevelAudition, AuditionPopup> {
  public:
    static constexpr const char* kTemplatePath = "UI/PopupChooseLevelAu";
    static constexpr const char* kCardPath = "UI/levelAuditionPrefab";
    // Cards are named after their level ("level_1").
    static constexpr const char* kCardNamePrefix = "level_";

    std::vector<engine::GameObject*> cards;
    ItemGridLayout levelGrid{2, {460, 520}, {40, 40}};

    // Writes a shuffled copy of `playableBeats` over the step beats of `level`, from its first step.
    static void ShuffleStepBeats(DataMiniGameAudition& level, std::vector<std::string> playableBeats);

    void OnChooseLevel(int index);
    void EnterLevel(int index);

    void OnCreated() override;
    void SetUIEvents() override;

  private:
    void BuildCards();
    void BuildCard(engine::GameObject& card, const DataMiniGameAudition& level, int index);
};

}  // namespace game
