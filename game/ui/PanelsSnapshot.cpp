/*
 * Works out which panels are on screen by tracing each active layer child back to the pool
 * template it was made from, then matching that template to a panel name. Object names play no
 * part in the match, and children that are not pooled panels drop out.
 */
#include "game/ui/PanelsSnapshot.h"

#include <map>
#include <memory>

#include "engine/core/GameObject.h"
#include "game/core/EnumText.h"
#include "game/ui/Pool.h"
#include "game/ui/PoolMember.h"
#include "game/ui/PopupMgr.h"

namespace game {

namespace {

// The template a pooled object was made from, or null.
const engine::GameObject* TemplateOf(const engine::GameObject& object) {
    // The weak link yields null once the pool is gone, and the object then counts as having no
    // template.
    auto* member = object.GetComponent<VondelFramework::PoolMember>();
    std::shared_ptr<VondelFramework::Pool> pool = member ? member->myPool.lock() : nullptr;
    return pool ? pool->prefab : nullptr;
}

std::map<const engine::GameObject*, UIName> LoadedPanelTemplates(const PopupMgr& popupMgr) {
    std::map<const engine::GameObject*, UIName> byTemplate;
    // Entries without a loaded template are skipped, so null is never a key. If two names share
    // one template, emplace keeps the first.
    for (const auto& [name, info] : popupMgr.uiPrefabs)
        if (const engine::GameObject* prefab = info.uiPrefab.get()) byTemplate.emplace(prefab, name);
    return byTemplate;
}

}  // namespace

nlohmann::json PanelsSnapshot(const PopupMgr& popupMgr) {
    const auto byTemplate = LoadedPanelTemplates(popupMgr);
    nlohmann::json panels = nlohmann::json::array();
    for (const auto& entry : VondelFramework::EnumNames<CanvasType>::list) {
        const engine::Transform* layer = popupMgr.GetCanvas(entry.value);
        const engine::GameObject& layerObject = layer->gameObject();
        for (size_t i = 0; i < layerObject.childCount(); ++i) {
            const engine::GameObject& child = *layerObject.child(i);
            if (!child.activeInHierarchy()) continue;
            // A child without a template looks up null, finds nothing and is left out.
            auto found = byTemplate.find(TemplateOf(child));
            if (found != byTemplate.end()) panels.push_back(EnumToString(found->second));
        }
    }
    return panels;
}

nlohmann::json ToastsSnapshot(const PopupMgr& popupMgr) {
    return popupMgr.shownToastTexts();
}

}  // namespace game
