// Beat Stage: the entry point. Parses the command line, builds the engine runtime, registers the
// game, then runs either the window or the headless automation driver.
#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "engine/app/Runtime.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/driver/Driver.h"
#include "engine/platform/AppConfig.h"
#include "engine/platform/Application.h"
#include "game/core/GameLauncher.h"

int main(int argc, char** argv) {
    engine::LaunchOptions options;
    try {
        options = engine::LaunchOptions::Parse(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "beatstage: %s\n%s", e.what(), engine::LaunchOptions::Usage());
        return 2;
    }
    if (options.printHelp) {
        std::printf("%s\n%s", engine::LaunchOptions::Usage(), engine::LaunchOptions::Help());
        return 0;
    }
    if (options.printVersion) {
        std::printf("%s\n", engine::Application::version());
        return 0;
    }
    try {
        engine::Runtime runtime(options);
        game::GameLauncher launcher(runtime);
        if (!launcher.Start()) return 1;
        if (options.headless) {
            engine::HeadlessBackend backend(runtime, options.dt);
            launcher.AttachHeadless(backend);
            if (!options.driver) {
                backend.Advance(launcher.headlessDemoSeconds());
                return 0;
            }
            engine::Driver driver(runtime, backend);
            launcher.AttachDriver(driver);
            return driver.Run(std::cin, std::cout);
        }
        return launcher.RunWindow();
    } catch (const engine::ConfigError& e) {
        std::fprintf(stderr, "beatstage: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        // A data folder that cannot be made, or any other start-up failure: a message, not an abort.
        std::fprintf(stderr, "beatstage: %s\n", e.what());
        return 1;
    }
}
