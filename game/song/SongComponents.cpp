/*
 * Ties each song component class to the name the template registry knows it by; SongHomeButton
 * also registers its action string as a field, so one class can serve several buttons.
 */
#include "game/song/SongComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/song/PopupMySongs.h"
#include "game/song/PopupSong.h"
#include "game/song/SongHomeButton.h"
#include "game/song/SongRecordButton.h"

namespace game {

void RegisterSongComponents(engine::ComponentRegistry& registry) {
    registry.Register<SongRecordButton>("SongRecordButton");
    registry.Register<SongHomeButton>("SongHomeButton").Field("action", &SongHomeButton::action);
    registry.Register<PopupSong>("PopupSong");
    registry.Register<PopupMySongs>("PopupMySongs");
}

}  // namespace game
