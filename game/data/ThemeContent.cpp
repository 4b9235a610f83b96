/*
 * Swaps the singer templates of one theme for those of another by walking the beat ids listed for
 * the mode. Enter releases the old theme, loads the new one and records it; loaded_ is what Leave
 * later uses to know which beats to clear.
 */
#include "game/data/ThemeContent.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/core/EnumText.h"
#include "game/data/GameDataMgr.h"
#include "game/ui/SimplePool.h"

namespace game {

void ThemeContent::Enter(GameDataMgr& catalogue, BeatMode mode) {
    if (loaded_ == mode) return;
    // Leaving first keeps the two themes from being loaded side by side.
    Leave(catalogue);
    Load(catalogue, mode);
    // Recorded even if the mode has no beat list or some templates failed, so entering it again
    // does not retry them; Leave must come first.
    loaded_ = mode;
}

void ThemeContent::Leave(GameDataMgr& catalogue) {
    if (!loaded_) return;
    Release(catalogue, *loaded_);
    loaded_.reset();
    engine::Resources::Instance().Trim();
    // Its pooled singers are destroyed at the end of the frame, and their clips with them.
    engine::Resources::Instance().TrimAfterFrame();
}

void ThemeContent::Load(GameDataMgr& catalogue, BeatMode mode) {
    const std::vector<std::string>* ids = catalogue.dictModePlayBeats.Find(mode);
    if (!ids) return;
    engine::Resources& resources = engine::Resources::Instance();
    for (const std::string& id : *ids) {
        DataBeat* beat = catalogue.dictDataBeat.Find(id);
        if (!beat) continue;
        if (!beat->prefabPath.empty()) beat->guyPrefab = resources.LoadTemplate(beat->prefabPath);
        if (!beat->guyPrefab)
            engine::log::Warning("GAMEDATA: beat '" + beat->id + "': no template at '" + beat->prefabPath +
                                 "'; its singer cannot be spawned");
    }
}

void ThemeContent::Release(GameDataMgr& catalogue, BeatMode mode) {
    const std::vector<std::string>* ids = catalogue.dictModePlayBeats.Find(mode);
    if (!ids) return;
    engine::Resources& resources = engine::Resources::Instance();
    for (const std::string& id : *ids) {
        DataBeat* beat = catalogue.dictDataBeat.Find(id);
        if (!beat || !beat->guyPrefab) continue;
        // The pool is looked up by the template pointer, so it must be released before the pointer
        // is cleared and the template let go.
        VondelFramework::SimplePool::ReleasePool(beat->guyPrefab);
        beat->guyPrefab = nullptr;
        resources.ReleaseTemplate(beat->prefabPath);
    }
    // The mode's default character is not loaded by Load, but its template is released along with
    // the theme.
    if (const DataMode* data = catalogue.dictDataMode.Find(mode); data && !data->charDefaultPrefab.empty())
        resources.ReleaseTemplate(data->charDefaultPrefab);
    engine::log::Info("GAMEDATA: released the theme " + EnumToString(mode));
}

}  // namespace game
