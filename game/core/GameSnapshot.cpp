/*
 * Registers with the runtime the callbacks that write the game's state into a JSON snapshot. Each
 * callback looks up GameMgr::instance when it runs, not when it is registered, so registration may
 * come before the root exists. Selections come from static variables and preferences from the
 * runtime's store, so those two parts work without a root.
 */
#include "game/core/GameSnapshot.h"

#include <variant>

#include "engine/app/Runtime.h"
#include "game/audition/AuditionSnapshot.h"
#include "game/core/EnumText.h"
#include "game/core/GameMgr.h"
#include "game/core/GameServices.h"
#include "game/core/GeneralVariables.h"
#include "game/data/PrefsMgr.h"
#include "game/remoteconfig/RemoteConfigMgr.h"
#include "game/remoteconfig/RemoteSnapshot.h"
#include "game/services/ServicesSnapshot.h"
#include "game/snake/SnakeSnapshot.h"
#include "game/song/SongSnapshot.h"
#include "game/ui/PanelsSnapshot.h"
#include "game/ui/PopupMgr.h"
#include "game/ui/gameplay/PaletteSnapshot.h"
#include "sdk/ads/AdsDriverCommands.h"
#include "sdk/ads/SimulatedAds.h"
#include "sdk/analytics/AnalyticsServices.h"

namespace game {

namespace {

nlohmann::json VarsSnapshot() {
    using G = GeneralVariables;
    return {{"gameMode", EnumToString(G::gameMode)},
            {"beatModeSelected", EnumToString(G::beatModeSelected)},
            {"backgroundSelected", EnumToString(G::backgroundSelected)},
            {"levelAuditionSelected", G::levelAuditionSelected},
            {"levelSnakeSelected", G::levelSnakeSelected},
            {"causeLeaveGame", EnumToString(G::causeLeaveGame)},
            {"isDraggingBeat", G::isDraggingBeat},
            {"isAutoPlayRandom", G::isAutoPlayRandom},
            {"timeBeatPlaying", G::timeBeatPlaying},
            {"currentIndexClipBeat", G::currentIndexClipBeat}};
}

nlohmann::json PrefsSnapshot(const engine::SettingsStore& store) {
    // Starting from an explicit object makes an empty store give {} and not null.
    nlohmann::json out = nlohmann::json::object();
    // Each stored value is a variant; the generic lambda assigns whichever type it holds, so
    // numbers stay numbers in the JSON.
    for (const auto& [key, value] : store.AllEntries())
        std::visit([&out, &key](const auto& v) { out[key] = v; }, value);
    return out;
}

}  // namespace

sdk::SimulatedAds* RootAds() {
    GameMgr* root = GameMgr::instance;
    // Current() is asked only once the ads manager exists, so a caller gets null until then.
    return root && root->adsMgr ? sdk::SimulatedAds::Current() : nullptr;
}

void AddGameSnapshotSections(engine::Runtime& runtime) {
    // "ads" (both networks' journal), "analytics" and "attribution" (what was sent since start),
    // once the root has taken the services the launcher built.
    sdk::AddAdsSnapshotSection(runtime, RootAds);
    sdk::AddAnalyticsSnapshotSections(runtime, [] {
        GameMgr* root = GameMgr::instance;
        return root ? root->analyticsServices.get() : nullptr;
    });
    // The section keeps a reference to the runtime, which must be alive whenever the section runs.
    runtime.AddSnapshotSection([&runtime](nlohmann::json& s) {
        s["vars"] = VarsSnapshot();
        s["prefs"] = PrefsSnapshot(runtime.settings());
        // The volumes go in after the whole "prefs" object, which would otherwise replace them;
        // they overwrite stored entries of the same name.
        s["prefs"]["MusicVolume"] = PrefsMgr::MusicVolume();
        s["prefs"]["SoundVolume"] = PrefsMgr::SoundVolume();
        GameMgr* root = GameMgr::instance;
        // Without a root the section ends here, with "vars" and "prefs" alone.
        if (!root) return;
        if (root->remoteConfigMgr) s["remote"] = RemoteSnapshot(*root->remoteConfigMgr);
        // The view borrows raw pointers for this call; a manager not yet created is passed as
        // null.
        AddServicesSnapshot(ServicesView{root->notificationMgr.get(), root->gdprMgr.get(),
                                         root->inAppReviewMgr.get(), root->services().platform.get()},
                            s);
        if (root->popupMgr) {
            s["panels"] = PanelsSnapshot(*root->popupMgr);
            s["toasts"] = ToastsSnapshot(*root->popupMgr);
        }
        AddPaletteSnapshot(s);
        AddAuditionSnapshot(s);
        AddSnakeSnapshot(s);
        AddSongSnapshot(s);
    });
}

}  // namespace game
