// Puts the game on the engine runtime: registers the game's component types, loads the first scene,
// builds the run's services (GameServices) and offers them to the game's root, and connects the
// window, the headless back end and the automation driver.
#pragma once

#include <memory>
#include <string>

namespace engine {
class HeadlessRendering;
class Runtime;
class HeadlessBackend;
class Driver;
}  // namespace engine

namespace game {

struct GameServices;

class GameLauncher {
  public:
    explicit GameLauncher(engine::Runtime& runtime);
    ~GameLauncher();

    // Loads the first scene. False (with a printed reason) when the game cannot start.
    bool Start();
    void AttachHeadless(engine::HeadlessBackend& backend);
    void AttachDriver(engine::Driver& driver);
    // Runs the window until it is closed; the process exit status.
    int RunWindow();
    // How long a headless run without the driver plays.
    double headlessDemoSeconds() const { return 10.0; }

    // The main scene; "--scene Scenes/Showcase" opens the engine showcase instead.
    static constexpr const char* kFirstScene = "Scenes/Loading";

  private:
    engine::Runtime& runtime_;
    std::unique_ptr<engine::HeadlessRendering> headlessRendering_;
    std::shared_ptr<GameServices> services_;
};

}  // namespace game
