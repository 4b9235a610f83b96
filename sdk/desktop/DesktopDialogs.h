// DesktopDialogs: draws the desktop consent and review dialogs as small panels on a canvas layer
// while they are open, and hides them once answered (on a phone, the system draws these). The
// panels' buttons give the player's answer ("bt_accept", "bt_decline"); the configured answers of
// the services still apply where no player answers (headless runs, the driver).
//
// Panels: "PopupConsent" and "PopupReview", each with "txt_title", "txt_content", "bt_accept" and
// "bt_decline", built on first use under `layer`.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace sdk {

class DesktopConsentService;
class DesktopReviewService;

class DesktopDialogs : public engine::ComponentT<DesktopDialogs> {
  public:
    DesktopDialogs() = default;
    // A copy starts with no panels of its own.
    DesktopDialogs(const DesktopDialogs& other);
    ~DesktopDialogs() override;

    // Either may be absent or gone; its panel then stays as it is.
    std::weak_ptr<DesktopConsentService> consent;
    std::weak_ptr<DesktopReviewService> review;
    engine::Transform* layer = nullptr;

    void Update() override;

    engine::GameObject* consentPanel() const { return consentPanel_; }
    engine::GameObject* reviewPanel() const { return reviewPanel_; }
    // Whether either panel is on screen.
    bool shown() const;
    // Leads to this component while it lives, to null once it is destroyed.
    std::weak_ptr<DesktopDialogs*> handle() const { return self_; }

    struct Texts {
        const char* name;
        const char* title;
        const char* content;
        const char* accept;
        const char* decline;
    };
    static const Texts kConsent;
    static const Texts kReview;

  private:
    using Answer = std::function<void(const std::string& choice)>;
    void Show(engine::GameObject*& panel, bool open, const Texts& texts, const char* acceptChoice,
              const char* declineChoice, Answer answer);
    engine::GameObject* Build(const Texts& texts, const char* acceptChoice, const char* declineChoice,
                              Answer answer);

    engine::GameObject* consentPanel_ = nullptr;
    engine::GameObject* reviewPanel_ = nullptr;
    std::shared_ptr<DesktopDialogs*> self_ = std::make_shared<DesktopDialogs*>(this);
};

}  // namespace sdk
