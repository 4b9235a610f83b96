/*
 * Binds one palette button to its named children, shows the beat's picture and state on them, and
 * plays the shake. A shake is a timed call whose update hook moves the button and whose kill hook
 * puts it back; restingPlace_ is where it returns to and shakenPlace_ is the last position the
 * shake wrote. FindParts has to run before SetBeat, SetOff or SetAds, which use the parts
 * directly.
 */
#include "game/ui/gameplay/BeatButton.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/tween/DelayedCall.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/TransformExtension.h"
#include "game/ui/gameplay/RequiredChild.h"

namespace game {

// Requires the same three children as FindParts; a new required part belongs in both.
void BeatButton::CheckParts(engine::Transform& root, const std::string& templatePath) {
    RequiredChildComponent<engine::Image>(root, "icon", templatePath, "Image");
    RequiredChild(root, "off", templatePath);
    RequiredChild(root, "ads", templatePath);
}

void BeatButton::FindParts(const std::string& templatePath) {
    engine::Transform& root = transform();
    icon = &RequiredChildComponent<engine::Image>(root, "icon", templatePath, "Image");
    goOff = &RequiredChild(root, "off", templatePath);
    goAds = &RequiredChild(root, "ads", templatePath);
    engine::Transform* caption =
        VondelFramework::TransformExtension::FindTransformRecursive(&root, "txt_name");
    txtName = caption ? caption->gameObject().GetComponent<engine::Text>() : nullptr;
}

void BeatButton::SetBeat(const engine::SpritePtr& sprite, const std::string& caption) {
    icon->sprite = sprite;
    icon->SetEnabled(sprite != nullptr);
    if (txtName) txtName->text = caption;
}

engine::SpritePtr BeatButton::iconSprite() const {
    return icon ? icon->sprite : nullptr;
}

bool BeatButton::IsOff() const {
    return goOff && goOff->activeSelf();
}
void BeatButton::SetOff(bool shown) {
    goOff->SetActive(shown);
}
bool BeatButton::IsAds() const {
    return goAds && goAds->activeSelf();
}
void BeatButton::SetAds(bool shown) {
    goAds->SetActive(shown);
}

int BeatButton::index() const {
    return gameObject()->siblingIndex();
}

void BeatButton::Shake() {
    engine::RectTransform* rect = transform().rect();
    if (!rect) return;
    shake_.Kill();  // a shake under way comes to rest first
    // Read only after the old shake has ended, otherwise a swung position would be taken for the
    // resting one.
    restingPlace_ = shakenPlace_ = rect->anchoredPosition;
    shake_ = engine::DelayedCall(
                 kShakeSeconds, [] {}, true)
                 .SetTarget(this)
                 .OnUpdate([this] { ShakeStep(); })
                 .OnKill([this] { StopShaking(); });
}

// A sine that fades out linearly: at 0.025 s, t is 1/12, the sine peaks at 1 and the offset is 14
// * 11/12, about 12.8 units. At t = 1 the fade is 0, so the last step lands on the resting place;
// the clamp keeps a late frame there too.
engine::Vec2 BeatButton::ShakenPlace() const {
    constexpr double kSwings = 3;  // side-to-side swings over the shake
    const double t = std::min(shake_.Elapsed() / kShakeSeconds, 1.0);
    const float offset =
        kShakeUnits * static_cast<float>(std::sin(t * kSwings * 2 * std::numbers::pi) * (1 - t));
    return {restingPlace_.x + offset, restingPlace_.y};
}

void BeatButton::ShakeStep() {
    engine::RectTransform* rect = transform().rect();
    if (!rect) return;
    // The palette laid the button out again mid-shake: its new place is where it comes to rest.
    if (rect->anchoredPosition != shakenPlace_) restingPlace_ = rect->anchoredPosition;
    shakenPlace_ = ShakenPlace();
    rect->anchoredPosition = shakenPlace_;
}

void BeatButton::StopShaking() {
    // Restores only a position the shake itself wrote. If the palette has moved the button since,
    // its new place is kept.
    if (engine::RectTransform* rect = transform().rect(); rect && rect->anchoredPosition == shakenPlace_)
        rect->anchoredPosition = restingPlace_;
}

// The shake's hooks capture this button, so they must not outlive it.
void BeatButton::OnDestroy() {
    shake_.Kill();
}

}  // namespace game
