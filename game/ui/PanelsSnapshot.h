// The automation snapshot's view of the panel manager: "panels", the shown panels by UIName name
// (each shown instance, layer by layer in CanvasType order, then in drawing order on the layer;
// a panel counts as shown while it is active in the hierarchy, so a panel on a switched-off layer
// is left out), and "toasts", every toast text shown since start, in order.
#pragma once

#include <nlohmann/json.hpp>

namespace game {

class PopupMgr;

nlohmann::json PanelsSnapshot(const PopupMgr& popupMgr);
nlohmann::json ToastsSnapshot(const PopupMgr& popupMgr);

}  // namespace game
