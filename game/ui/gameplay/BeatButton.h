// BeatButton: one palette button of the gameplay screen, made from "UI/bt_beat". Its parts are
// children found by name: "icon" (an Image: the beat's picture), "off" (shown while the beat is on a
// slot or being dragged; such a button cannot be dragged), "ads" (shown while the beat is locked
// behind a rewarded video) and, optionally, "txt_name" (a Text: the beat's caption).
//
// A press on a button whose beat is already on the stage shakes it briefly (Shake): it swings side
// to side and comes back to rest where the palette put it.
//
// The gameplay screen adds this component to each button it creates and binds the pointer handlers
// once per button (`handlersBound`), since buttons are kept and set up again at every show.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class BeatButton : public engine::ComponentT<BeatButton> {
  public:
    BeatButton() = default;
    // A copy finds its own parts again; handlers are code and never copied.
    BeatButton(const BeatButton& other) : ComponentT(other) {}

    engine::Image* icon = nullptr;
    engine::GameObject* goOff = nullptr;
    engine::GameObject* goAds = nullptr;
    engine::Text* txtName = nullptr;
    bool handlersBound = false;

    // Finds the parts below `root`; a missing required one throws engine::ContentError naming
    // `templatePath`. Also used to check the template itself before any button is made from it.
    static void CheckParts(engine::Transform& root, const std::string& templatePath);
    void FindParts(const std::string& templatePath);

    // The picture (none hides the icon rather than drawing a blank square) and the caption.
    void SetBeat(const engine::SpritePtr& sprite, const std::string& caption);
    engine::SpritePtr iconSprite() const;

    bool IsOff() const;
    void SetOff(bool shown);
    bool IsAds() const;
    void SetAds(bool shown);

    // The button's place in the palette: its sibling index in the container.
    int index() const;

    static constexpr double kShakeSeconds = 0.3;
    static constexpr float kShakeUnits = 14;  // canvas units, the widest swing
    // Real time: a shake started just before a pause still comes to rest.
    void Shake();
    bool IsShaking() const { return shake_.IsActive(); }

    void OnDestroy() override;

  private:
    engine::Vec2 ShakenPlace() const;
    void ShakeStep();
    void StopShaking();

    engine::Tween shake_;
    engine::Vec2 restingPlace_{};
    engine::Vec2 shakenPlace_{};
};

}  // namespace game
