#include "game/ui/gameplay/BeatButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/TransformExtension.h"
#include "game/ui/gameplay/RequiredChild.h"

namespace game {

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

}  // namespace game
