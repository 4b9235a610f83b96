// PopupAuditionRevive: offered once per game at the first failed level step. "bt_revive" asks for
// a rewarded video; its reward revives the game (the failed step counts as passed). Meanwhile a
// five-second count-down runs on real time ("txt_cooldown" 5, 4, ... 0, one "circleFill" sweep a
// second) while the game clock and all audio stand still; at its end the game is failed.
//
// The count-down stands still while a full-screen ad has the screen (the game is suspended under
// it, engine::Time::timeScaleHeld), so watching the revive video to its end never loses the game.
#pragma once

#include "game/audition/AuditionPopup.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class PopupAuditionRevive : public engine::ComponentT<PopupAuditionRevive, AuditionPopup> {
  public:
    static constexpr const char* kTemplatePath = "UI/PopupAuditionRevive";
    static constexpr int kCountFrom = 5;

    engine::Text* txt_cooldown = nullptr;
    engine::Image* imgCircleFill = nullptr;

    // The number shown, and the real seconds counted so far.
    int count() const { return count_; }
    double counted() const { return counted_; }

    void GetAllComponents() override;
    void SetUIEvents() override;
    void OnShown() override;
    void OnHidden() override;
    void Update() override;

  private:
    void ShowCount();
    void OnCountDownEnd();
    void OnClickRevive();
    void OnRewarded();

    bool counting_ = false;
    double counted_ = 0;
    int count_ = kCountFrom;
};

}  // namespace game
