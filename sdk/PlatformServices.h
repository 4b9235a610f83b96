// PlatformServices: the services a phone's system gives the game — the consent form, the store
// review flow and local notifications — made once per run by the launcher, with what only the
// platform knows about them: the system dialogs it draws while they are open, the automation
// driver's commands that change its answers, and its record of the dialogs shown. The game sees
// only the service interfaces; CreatePlatformServices is defined by the platform's binding
// (sdk/desktop on this machine).
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "sdk/consent/ConsentService.h"
#include "sdk/notifications/NotificationService.h"
#include "sdk/review/ReviewService.h"

namespace engine {
class AppConfig;
class Driver;
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace sdk {

class PlatformServices {
  public:
    virtual ~PlatformServices() = default;

    virtual std::shared_ptr<ConsentService> consent() const = 0;
    virtual std::shared_ptr<ReviewService> review() const = 0;
    virtual std::shared_ptr<NotificationService> notifications() const = 0;

    // Draws the system dialogs on `host` (under `layer` when given) while they are open.
    virtual void ShowDialogsOn(engine::GameObject& host, engine::Transform* layer) = 0;
    // Whether a system dialog covers the game now (it takes every touch).
    virtual bool dialogShown() const = 0;
    // {"cmd":"notifications"|"consent"|"review","set":{...}}: see sdk/desktop/DesktopDriverCommands.h.
    virtual void AddDriverCommands(engine::Driver& driver) = 0;
    // Adds "shown": [{"open", "outcome"}], every showing of that dialog in order, where the
    // platform records them.
    virtual void DescribeConsentDialogs(nlohmann::json& consent) const = 0;
    virtual void DescribeReviewDialogs(nlohmann::json& review) const = 0;
};

// `dataDir` empty: nothing kept between runs. `world` null: nothing polled until someone installs
// the services (tests). `playerAnswers`: dialogs wait for the player unless the configuration
// answers them (a window run); otherwise they are answered at once.
std::shared_ptr<PlatformServices> CreatePlatformServices(const engine::AppConfig& config,
                                                         const std::filesystem::path& dataDir,
                                                         engine::World* world, bool playerAnswers);

}  // namespace sdk
