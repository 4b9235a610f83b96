// The platform services of this machine: the desktop consent, review and notification services,
// the panels that stand in for the system's dialogs, and the driver commands that answer for the
// player. CreatePlatformServices makes one from the configuration; tests may hand in services they
// made themselves.
#pragma once

#include <memory>

#include "sdk/PlatformServices.h"

namespace sdk {

class DesktopConsentService;
class DesktopDialogs;
class DesktopNotificationService;
class DesktopReviewService;

class DesktopPlatformServices final : public PlatformServices {
  public:
    DesktopPlatformServices(std::shared_ptr<DesktopConsentService> consent,
                            std::shared_ptr<DesktopReviewService> review,
                            std::shared_ptr<DesktopNotificationService> notifications);
    ~DesktopPlatformServices() override;

    std::shared_ptr<ConsentService> consent() const override;
    std::shared_ptr<ReviewService> review() const override;
    std::shared_ptr<NotificationService> notifications() const override;

    void ShowDialogsOn(engine::GameObject& host, engine::Transform* layer) override;
    bool dialogShown() const override;
    void AddDriverCommands(engine::Driver& driver) override;
    void DescribeConsentDialogs(nlohmann::json& consent) const override;
    void DescribeReviewDialogs(nlohmann::json& review) const override;

    // The panels drawn by ShowDialogsOn; null before it and once they are destroyed.
    DesktopDialogs* dialogs() const;

  private:
    std::shared_ptr<DesktopConsentService> consent_;
    std::shared_ptr<DesktopReviewService> review_;
    std::shared_ptr<DesktopNotificationService> notifications_;
    std::weak_ptr<DesktopDialogs*> dialogs_;
};

}  // namespace sdk
