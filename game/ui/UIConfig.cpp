/*
 * Holds the fixed table that pairs each listed panel with its template path and usual canvas
 * layer. The paths are written out by hand, because a path need not repeat the name of its enum
 * value.
 */
#include "game/ui/UIConfig.h"

namespace game {

// The reference stays valid for the rest of the run, as the table is a function-local static.
// Building it on the first call also lets other static initialisers use it safely in any order.
const std::map<UIName, UIConfig::Row>& UIConfig::UIPrefabPath() {
    using enum CanvasType;
    // The map keeps one row per UIName, so a key must not be listed twice.
    static const std::map<UIName, Row> table = {
        {UIName::UIHome, {"UI/UIHome", CanvasHome}},
        {UIName::UIGameplay, {"UI/UIGameplay", CanvasGameplay}},
        {UIName::PopupSetting, {"UI/PopupSetting", CanvasPopupHome}},
        {UIName::PopupTutorial, {"UI/PopupTutorial", CanvasPopupGameplay}},
        {UIName::PopupAdsBreak, {"UI/PopupAdsBreak", CanvasPopupGeneral}},
        {UIName::UIGameplayAudition, {"UI/UIGameplayAudition", CanvasGameplay}},
        {UIName::PopupAuditionRevive, {"UI/PopupAuditionRevive", CanvasPopupGameplay}},
        {UIName::PopupAuditionFailed, {"UI/PopupAuditionFailed", CanvasPopupGameplay}},
        {UIName::PopupAuditionVictory, {"UI/PopupAuditionVictory", CanvasPopupGameplay}},
        {UIName::PopupAuditionEndlessFailed, {"UI/PopupAuditionEndlessFailed", CanvasPopupGameplay}},
        // The short path is the packaged name of this template.
        {UIName::PopupChooseLevelAudition, {"UI/PopupChooseLevelAu", CanvasPopupHome}},
        {UIName::PopupChooseBackground, {"UI/PopupChooseBackground", CanvasPopupGameplay}},
        {UIName::PopupTutorialAudition, {"UI/PopupTutorialAudition", CanvasPopupGameplay}},
        {UIName::PopupAdsMedium, {"UI/PopupAdsMedium", CanvasPopupGeneral}},
        {UIName::PopupChooseLevelSnake, {"UI/PopupChooseLevelSnake", CanvasPopupHome}},
        {UIName::UIGameplaySnake, {"UI/UIGameplaySnake", CanvasGameplay}},
        {UIName::PopupSnakeGameFailed, {"UI/PopupSnakeGameFailed", CanvasPopupGameplay}},
        {UIName::PopupSong, {"UI/PopupSong", CanvasPopupGameplay}},
        {UIName::PopupMySongs, {"UI/PopupMySongs", CanvasPopupHome}},
    };
    return table;
}

}  // namespace game
