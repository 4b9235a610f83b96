// DataDir: the folder that holds the player's settings, caches and logs.
//
// `--data-dir DIR` wins; otherwise $XDG_DATA_HOME/beatstage (when set to an absolute path, as the
// XDG rules ask), else ~/.local/share/beatstage. The folder is created. When it cannot be, the game
// still starts, with a folder under the system temporary directory and a log line saying so.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class DataDir {
  public:
    // Where the folder would come from, gathered so that tests need not touch the environment.
    struct Sources {
        std::optional<std::filesystem::path> commandLine;
        std::string xdgDataHome;
        std::string home;
        static Sources FromEnvironment(std::optional<std::filesystem::path> commandLine);
    };

    static constexpr const char* kFolderName = "beatstage";

    // The chosen folder without touching the disk.
    static std::filesystem::path Choose(const Sources& sources);
    // Chooses and creates it; throws std::runtime_error only when not even the fallback can be made.
    static std::filesystem::path Resolve(const Sources& sources);
};

}  // namespace engine
