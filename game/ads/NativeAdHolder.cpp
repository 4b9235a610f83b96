/*
 * Fills a native ad panel in three passes: it looks up the children, writes the ad's images and
 * texts into them, then registers the objects it found with the ad. The lookups return null for an
 * absent child, and the later passes test for that, so a template may leave out some of the
 * assets.
 */
#include "game/ads/NativeAdHolder.h"

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/TransformExtension.h"
#include "sdk/ads/NativeAd.h"

namespace game {
namespace {

engine::GameObject* Child(engine::GameObject& holder, std::string_view name) {
    engine::Transform* found =
        VondelFramework::TransformExtension::FindTransformRecursive(&holder.transform(), name);
    return found ? &found->gameObject() : nullptr;
}

// Accepts a null object, so the caller can pass a lookup result unchecked. An object without an
// Image keeps its look, but is still registered later, because registration tests only that the
// object exists.
void SetSprite(engine::GameObject* object, engine::SpritePtr sprite) {
    if (!object) return;
    if (auto* image = object->GetComponent<engine::Image>()) image->sprite = std::move(sprite);
}

void SetText(engine::GameObject* object, std::string text) {
    if (!object) return;
    if (auto* label = object->GetComponent<engine::Text>()) label->text = std::move(text);
}

}  // namespace

// The panel is switched on before the lookups and stays on even if none of the children is found.
void ShowNativeAdInHolder(engine::GameObject& panelAds, sdk::NativeAd& nativeAd) {
    panelAds.SetActive(true);
    engine::GameObject* icon = Child(panelAds, "native_Icon");
    engine::GameObject* adChoices = Child(panelAds, "native_adchoiseIcon");
    engine::GameObject* body = Child(panelAds, "native_txt_body");
    engine::GameObject* headline = Child(panelAds, "native_txt_headline");
    engine::GameObject* advertiser = Child(panelAds, "native_txt_advertiser");
    engine::GameObject* cta = Child(panelAds, "native_txt_cta");

    SetSprite(icon, nativeAd.GetIconTexture());
    SetSprite(adChoices, nativeAd.GetAdChoicesLogoTexture());
    SetText(body, nativeAd.GetBodyText());
    SetText(headline, nativeAd.GetHeadlineText());
    SetText(advertiser, nativeAd.GetAdvertiserText());
    SetText(cta, nativeAd.GetCallToActionText());

    // Setters above take null, but these calls are guarded one by one so that the ad is handed
    // only real objects.
    if (icon) nativeAd.RegisterIconImageGameObject(icon);
    if (body) nativeAd.RegisterBodyTextGameObject(body);
    if (headline) nativeAd.RegisterHeadlineTextGameObject(headline);
    if (adChoices) nativeAd.RegisterAdChoicesLogoGameObject(adChoices);
    if (advertiser) nativeAd.RegisterAdvertiserTextGameObject(advertiser);
    if (cta) nativeAd.RegisterCallToActionGameObject(cta);
}

}  // namespace game
