// The command line of the game.
//   --headless          no window: offscreen drawing, virtual clock, recording audio sink
//   --driver            read automation commands (JSON lines) on standard input
//   --data-dir DIR      settings, caches and logs
//   --config FILE       merged over the packaged configuration
//   --seed N            seed of every random draw
//   --size WxH          screen pixels (default 1080x2520)
//   --dt S              seconds per headless frame (default 1/144)
//   --fullscreen        window mode only
//   --scene PATH        the first scene to open instead of the game's own (e.g. Scenes/Showcase)
//   --version           print the version and exit
//   --assets DIR        the packaged resources from DIR (default: found beside the executable)
//   --verbose           every log line on standard error, not only notices, warnings and errors
//   --help              print the usage and exit
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct LaunchOptions {
    bool headless = false;
    bool driver = false;
    bool fullscreen = false;
    bool printVersion = false;
    bool printHelp = false;
    bool verbose = false;
    std::optional<std::filesystem::path> assetsDir;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> configFile;
    std::string scene;
    uint64_t seed = 0;
    bool seedGiven = false;
    int width = 1080;
    int height = 2520;
    double dt = 1.0 / 144.0;

    // Throws std::invalid_argument naming the bad argument.
    static LaunchOptions Parse(const std::vector<std::string>& args);
    static LaunchOptions Parse(int argc, char** argv);
    static const char* Usage();
    // What every flag does (after the usage, for --help).
    static const char* Help();
};

}  // namespace engine
