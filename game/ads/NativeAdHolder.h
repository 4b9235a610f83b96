// Puts a native ad's assets into the holder's named children and registers them with the ad, so
// that the network counts the impression and the taps on them:
//   "native_Icon", "native_adchoiseIcon"   Images: the icon and the AdChoices logo
//   "native_txt_body", "native_txt_headline", "native_txt_advertiser", "native_txt_cta"   Texts
// Children are found by name at any depth; a missing one is skipped (and not registered).
#pragma once

namespace engine {
class GameObject;
}

namespace sdk {
class NativeAd;
}

namespace game {

void ShowNativeAdInHolder(engine::GameObject& panelAds, sdk::NativeAd& nativeAd);

}  // namespace game
