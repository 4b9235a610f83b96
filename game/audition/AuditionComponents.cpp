/*
 * Ties each component type of the audition screens to the string that templates name it by. A
 * string here must change together with the templates that use it, while a C++ class can be
 * renamed freely as long as its string stays.
 */
#include "game/audition/AuditionComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/audition/PopupAuditionEndlessFailed.h"
#include "game/audition/PopupAuditionFailed.h"
#include "game/audition/PopupAuditionRevive.h"
#include "game/audition/PopupAuditionVictory.h"
#include "game/audition/PopupChooseLevelAudition.h"
#include "game/audition/UIGameplayAudition.h"
#include "game/audition/VerticalDragScroll.h"

namespace game {

void RegisterAuditionComponents(engine::ComponentRegistry& registry) {
    registry.Register<UIGameplayAudition>("UIGameplayAudition");
    registry.Register<PopupChooseLevelAudition>("PopupChooseLevelAudition");
    registry.Register<PopupAuditionRevive>("PopupAuditionRevive");
    registry.Register<PopupAuditionFailed>("PopupAuditionFailed");
    registry.Register<PopupAuditionVictory>("PopupAuditionVictory");
    registry.Register<PopupAuditionEndlessFailed>("PopupAuditionEndlessFailed");
    // Besides its name, this one exposes a member, so that a template can set "content" by that
    // key.
    registry.Register<VerticalDragScroll>("VerticalDragScroll")
        .Field("content", &VerticalDragScroll::content);
}

}  // namespace game
