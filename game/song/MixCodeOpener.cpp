/*
 * Takes a mix code from the clipboard, the launch option or another caller through one path, Open,
 * which decodes it, checks it against the running game and then starts a game from it. Everything
 * that can refuse comes before the first change to shared state. Refusals go through one helper,
 * so log, toast and caller get the same words.
 */
#include "game/song/MixCodeOpener.h"

#include "engine/core/Log.h"
#include "engine/platform/Clipboard.h"
#include "engine/tween/DelayedCall.h"
#include "game/core/EnumText.h"
#include "game/core/GameMgr.h"
#include "game/core/GeneralVariables.h"
#include "game/scenes/SceneMgr.h"
#include "game/song/MixCode.h"
#include "game/song/StageMix.h"
#include "game/stage/GameplayMgr.h"
#include "game/ui/PopupMgr.h"

namespace game {
namespace {

// Built on the first call, so it is ready however early SetLaunchCode runs.
std::string& LaunchCode() {
    static std::string code;
    return code;
}

void Toast(const std::string& text) {
    GameMgr* root = GameMgr::instance;
    if (root && root->popupMgr) root->popupMgr->ShowPopupText(text, CanvasType::CanvasPopupGeneral);
}

// The log line comes first and does not depend on the popup manager, so a refusal during startup
// is still recorded when no toast can be shown.
bool Refuse(const std::string& why, std::string* error) {
    engine::log::Info("GAME: mix code refused: " + why);
    Toast(why);
    if (error) *error = why;
    return false;
}

}  // namespace

bool MixCodeOpener::Open(std::string_view code, std::string* error) {
    GameMgr* root = GameMgr::instance;
    if (!root || !root->popupMgr || !root->sceneMgr || !root->gameplayMgr)
        return Refuse("The game is still starting; try the mix code again in a moment.", error);
    std::string why;
    const auto mix = MixCode::Decode(code, &why);
    if (!mix) return Refuse(why, error);
    if (!StageMix::Check(*mix, *root->gameplayMgr, &why)) return Refuse(why, error);
    if (!root->popupMgr->CheckPopupActive(UIName::UIHome))
        return Refuse("Open a mix code from the home screen.", error);

    // From here on nothing refuses. The selection is set before LoadGameplay, and the beats are
    // applied after it.
    GeneralVariables::gameMode = GameMode::Basic;
    GeneralVariables::beatModeSelected = mix->theme;
    GeneralVariables::backgroundSelected = mix->background;
    root->sceneMgr->LoadGameplay();
    const StageMix::Applied applied = StageMix::Apply(*mix, *root->gameplayMgr);
    engine::log::Info("GAME: opened a mix code of " + EnumToString(mix->theme) + " with " +
                      std::to_string(applied.beats) + " beats");
    // Beats left out as locked do not make the opening fail: the player is told how many, and the
    // result is still true.
    if (applied.lockedLeftOut > 0)
        Toast(std::to_string(applied.lockedLeftOut) +
              (applied.lockedLeftOut == 1 ? " beat stays" : " beats stay") +
              " locked: unlock it on this device to hear it.");
    return true;
}

bool MixCodeOpener::OpenFromClipboard() {
    const std::string text = engine::Clipboard::GetText();
    if (text.empty()) return Refuse("Copy a mix code first, then tap \"Open mix code\".", nullptr);
    return Open(text);
}

void MixCodeOpener::SetLaunchCode(std::string code) {
    LaunchCode() = std::move(code);
}

void MixCodeOpener::OpenLaunchCode() {
    if (LaunchCode().empty()) return;
    std::string code = std::move(LaunchCode());
    // A moved-from string may still hold text, so it is emptied explicitly; otherwise the code
    // could open a second time.
    LaunchCode().clear();  // taken once, whoever asks next
    // After the home screen has finished showing: opening switches screens.
    engine::DelayedCall(0, [code = std::move(code)] { Open(code); });
}

}  // namespace game
