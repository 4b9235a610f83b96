// SongSaver: writes a take into the music folder as Ogg Vorbis (and, when asked, WAV too), tagged
// with its title and the game as artist. File names come from the title the player may edit, so
// they are cleaned first: no path separators, no "..", no control characters, nothing a file
// system refuses; the result always lies inside the folder. A name already taken gets " (2)",
// " (3)", ... so no earlier song is overwritten.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/song/SongTake.h"

namespace game {

struct SavedSong {
    std::string title;
    std::filesystem::path ogg;
    std::filesystem::path wav;  // empty when not asked for
};

class SongSaver {
  public:
    static constexpr const char* kArtist = "Beat Stage";
    static constexpr const char* kFolderName = "Beat Stage";
    static constexpr float kOggQuality = 0.5f;
    static constexpr size_t kMaxStemBytes = 96;
    // What the title field takes, in characters; the file name is cut further when it must be.
    static constexpr int kMaxTitleChars = 80;

    // "<Theme> mix <YYYY-MM-DD HH:MM>" in local time.
    static std::string DefaultTitle(const SongTake& take);
    // A file name without extension that is safe in any folder; never empty.
    static std::string SafeFileStem(std::string_view title);
    // The first of "stem", "stem (2)", ... with no .ogg (and, when asked, no .wav) in the folder;
    // `own`, the stem of the song being renamed, counts as free.
    static std::string FreeStem(const std::filesystem::path& folder, const std::string& stem, bool withWav,
                                const std::string& own = {});
    // The title as the player typed it, without the spaces around it; empty when nothing is left.
    static std::string TrimmedTitle(std::string_view typed);
    // The player's music folder for the game (see engine::MusicFolder).
    static std::filesystem::path MusicFolder();

    // Null, with a message for the player in `error`, when the folder or a file cannot be written;
    // nothing half-written is left behind.
    static std::optional<SavedSong> Save(const SongTake& take, const std::string& title, bool withWav,
                                         const std::filesystem::path& folder, std::string* error);
};

}  // namespace game
