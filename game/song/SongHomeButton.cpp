/*
 * Hooks the Button on its own object to OnClick, which compares the action string to pick what to
 * open and logs an unknown one; each enabling also asks MixCodeOpener for the launch code.
 */
#include "game/song/SongHomeButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/song/MixCodeOpener.h"
#include "game/song/PopupMySongs.h"

namespace game {

void SongHomeButton::Awake() {
    if (auto* button = gameObject()->GetComponent<engine::Button>())
        button->AddListener([this] { OnClick(); });
}

void SongHomeButton::OnEnable() {
    MixCodeOpener::OpenLaunchCode();
}

void SongHomeButton::OnClick() {
    if (action == "mySongs")
        PopupMySongs::Open();
    else if (action == "openMixCode")
        MixCodeOpener::OpenFromClipboard();
    else
        engine::log::Info("GAME: SongHomeButton has no action \"" + action + "\"");
}

}  // namespace game
