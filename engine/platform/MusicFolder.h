// MusicFolder: where the player keeps music - the desktop's MUSIC user folder as `xdg-user-dir
// MUSIC` answers it (run directly, never through a shell), else ~/Music - and the game's own
// folder in it. BEATSTAGE_MUSIC_DIR, when set to an absolute path, replaces all of it (tests,
// portable installs). On a phone this would be the shared media store.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class MusicFolder {
  public:
    // `appFolder` is created under the music folder ("Beat Stage"); the override is used as it is.
    static std::filesystem::path Resolve(const std::string& appFolder);
    // The desktop's answer, empty when there is none (no xdg-user-dir, or MUSIC is the home itself).
    static std::filesystem::path FromXdgUserDir(const std::filesystem::path& home);
};

}  // namespace engine
