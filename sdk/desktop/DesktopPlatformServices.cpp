/*
 * Shares ownership of the desktop consent, review and notification services and connects them to
 * the rest of the game. Callers get them through their base interfaces, while the dialog panels
 * and driver commands receive weak references, so neither keeps a service alive. ShowDialogsOn
 * must run before dialogs() or dialogShown() can report a panel. CreatePlatformServices builds the
 * set from the configuration and, when given a world, installs the services on it.
 */
#include "sdk/desktop/DesktopPlatformServices.h"

#include "engine/core/GameObject.h"
#include "sdk/consent/ConsentFactory.h"
#include "sdk/consent/DesktopConsentService.h"
#include "sdk/desktop/DesktopDialogs.h"
#include "sdk/desktop/DesktopDriverCommands.h"
#include "sdk/notifications/DesktopNotificationService.h"
#include "sdk/notifications/NotificationFactory.h"
#include "sdk/review/DesktopReviewService.h"
#include "sdk/review/ReviewFactory.h"

namespace sdk {
namespace {

template <class Record>
nlohmann::json Shown(const std::vector<Record>& records) {
    nlohmann::json list = nlohmann::json::array();
    for (const Record& r : records) list.push_back({{"open", r.open}, {"outcome", r.outcome}});
    return list;
}

}  // namespace

DesktopPlatformServices::DesktopPlatformServices(std::shared_ptr<DesktopConsentService> consent,
                                                 std::shared_ptr<DesktopReviewService> review,
                                                 std::shared_ptr<DesktopNotificationService> notifications)
    : consent_(std::move(consent)), review_(std::move(review)), notifications_(std::move(notifications)) {}

DesktopPlatformServices::~DesktopPlatformServices() = default;

// Defined here because the conversion to the base class needs the full type, which the header only
// forward-declares; the two below are alike.
std::shared_ptr<ConsentService> DesktopPlatformServices::consent() const {
    return consent_;
}
std::shared_ptr<ReviewService> DesktopPlatformServices::review() const {
    return review_;
}
std::shared_ptr<NotificationService> DesktopPlatformServices::notifications() const {
    return notifications_;
}

void DesktopPlatformServices::ShowDialogsOn(engine::GameObject& host, engine::Transform* layer) {
    auto* dialogs = host.AddComponent<DesktopDialogs>();
    dialogs->layer = layer;
    dialogs->consent = consent_;
    dialogs->review = review_;
    // The handle is kept instead of the pointer because the host's component can be destroyed
    // before this object; dialogs() then gives null.
    dialogs_ = dialogs->handle();
}

DesktopDialogs* DesktopPlatformServices::dialogs() const {
    auto handle = dialogs_.lock();
    return handle ? *handle : nullptr;
}

bool DesktopPlatformServices::dialogShown() const {
    const DesktopDialogs* d = dialogs();
    return d && d->shown();
}

void DesktopPlatformServices::AddDriverCommands(engine::Driver& driver) {
    // The order is that of DesktopServiceRefs, not of this class's constructor.
    AddDesktopDriverCommands(driver, {notifications_, consent_, review_});
}

// Without a service no "shown" key is written, which tells that case from a service with no
// dialogs yet, whose list is empty.
void DesktopPlatformServices::DescribeConsentDialogs(nlohmann::json& consent) const {
    if (consent_) consent["shown"] = Shown(consent_->dialogs());
}

void DesktopPlatformServices::DescribeReviewDialogs(nlohmann::json& review) const {
    if (review_) review["shown"] = Shown(review_->dialogs());
}

std::shared_ptr<PlatformServices> CreatePlatformServices(const engine::AppConfig& config,
                                                         const std::filesystem::path& dataDir,
                                                         engine::World* world, bool playerAnswers) {
    // Made and installed in this order, so that their polls run in it each frame.
    auto consent =
        std::make_shared<DesktopConsentService>(ConsentSettingsFrom(config, dataDir, playerAnswers));
    // With a null world the services are made but not installed, so their owner has to poll them.
    if (world) consent->InstallOn(*world);
    auto notifications = std::make_shared<DesktopNotificationService>(
        NotificationSettingsFrom(config, dataDir, playerAnswers));
    if (world) notifications->InstallOn(*world);
    auto review = std::make_shared<DesktopReviewService>(ReviewSettingsFrom(config, playerAnswers));
    if (world) review->InstallOn(*world);
    return std::make_shared<DesktopPlatformServices>(std::move(consent), std::move(review),
                                                     std::move(notifications));
}

}  // namespace sdk
