/*
 * Binds the home screen's component classes to text names in the registry it is given. The names
 * are plain strings, so renaming a class does not rename its entry, and the compiler will not
 * notice when the two drift apart.
 */
#include "game/ui/HomeUIComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/ui/ItemBackground.h"
#include "game/ui/PopupChooseBackground.h"
#include "game/ui/PopupSetting.h"
#include "game/ui/PopupTutorial.h"
#include "game/ui/PopupTutorialAudition.h"
#include "game/ui/UIHome.h"

namespace game {

void RegisterHomeUIComponents(engine::ComponentRegistry& registry) {
    registry.Register<UIHome>("UIHome");
    registry.Register<PopupSetting>("PopupSetting");
    registry.Register<PopupTutorial>("PopupTutorial");
    registry.Register<PopupTutorialAudition>("PopupTutorialAudition");
    registry.Register<PopupChooseBackground>("PopupChooseBackground");
    registry.Register<ItemBackground>("ItemBackground");
}

}  // namespace game
