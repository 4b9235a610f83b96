/*
 * Turns a take held in memory into tagged audio files whose names derive from an editable title.
 * Save makes the folder, passes the title through SafeFileStem and then FreeStem, checks that the
 * resulting path lies directly in the folder, and writes Ogg before WAV. The title itself goes
 * into the tags and the returned SavedSong as given; the cleaning affects the file name alone. No
 * state is kept between calls.
 */
#include "game/song/SongSaver.h"

#include <ctime>
#include <system_error>

#include "engine/audio/OggVorbisExport.h"
#include "engine/audio/WavExport.h"
#include "engine/core/Log.h"
#include "engine/platform/MusicFolder.h"
#include "game/core/EnumText.h"

namespace game {
namespace fs = std::filesystem;
namespace {

// Bytes from 0x80 up pass, so the parts of a UTF-8 character survive the cleaning.
bool IsRefusedByFileSystems(unsigned char c) {
    if (c < 0x20 || c == 0x7F) return true;
    switch (c) {
        case '/':
        case '\\':
        case ':':
        case '*':
        case '?':
        case '"':
        case '<':
        case '>':
        case '|':
            return true;
        default:
            return false;
    }
}

// Cuts at a character boundary, so a long name never ends in half a UTF-8 sequence.
void TruncateUtf8(std::string& s, size_t maxBytes) {
    // s[cut] is the first byte to be dropped. While it is a continuation byte (10xxxxxx), the cut
    // moves back to the character's lead byte, which then goes too: a three-byte character at 95
    // to 97 with a limit of 96 cuts at 95.
    if (s.size() <= maxBytes) return;
    size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    s.resize(cut);
}

bool IsInside(const fs::path& file, const fs::path& folder) {
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(file, ec);
    const fs::path b = fs::weakly_canonical(folder, ec);
    return !ec && a.parent_path() == b;
}

}  // namespace

std::string SongSaver::DefaultTitle(const SongTake& take) {
    std::tm local{};
    const std::time_t t = take.madeAt;
    localtime_r(&t, &local);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
    // The colon in the time stays in the title, but SafeFileStem makes it a space: "13:45" becomes
    // "13 45" in the file name.
    return EnumToString(take.theme) + " mix " + when;
}

// Replaces refused bytes by spaces, folds dots, trims both ends, then cuts. "../x" goes through
// ".. x" and ". x" to "x". The trim after the cut is needed because cutting can leave a space or
// dot at the new end.
std::string SongSaver::SafeFileStem(std::string_view title) {
    std::string out;
    for (char ch : title) {
        const unsigned char c = static_cast<unsigned char>(ch);
        out += IsRefusedByFileSystems(c) ? ' ' : ch;
    }
    // ".." anywhere would read as a parent folder to a careless tool: fold every run of dots.
    std::string folded;
    for (char c : out)
        if (!(c == '.' && !folded.empty() && folded.back() == '.')) folded += c;
    // No leading dots (hidden files) or spaces, no trailing dots or spaces (refused on some systems).
    const size_t first = folded.find_first_not_of(". ");
    folded = first == std::string::npos ? std::string() : folded.substr(first);
    while (!folded.empty() && (folded.back() == '.' || folded.back() == ' ')) folded.pop_back();
    TruncateUtf8(folded, kMaxStemBytes);
    while (!folded.empty() && (folded.back() == '.' || folded.back() == ' ')) folded.pop_back();
    return folded.empty() ? std::string("Beat Stage mix") : folded;
}

std::string SongSaver::FreeStem(const fs::path& folder, const std::string& stem, bool withWav,
                                const std::string& own) {
    for (int n = 1;; ++n) {
        const std::string candidate = n == 1 ? stem : stem + " (" + std::to_string(n) + ")";
        // This comes before the disk check, since a song being renamed would otherwise find its
        // own files and move on to another number.
        if (candidate == own) return candidate;
        std::error_code ec;
        const bool taken = fs::exists(folder / (candidate + ".ogg"), ec) ||
                           (withWav && fs::exists(folder / (candidate + ".wav"), ec));
        if (!taken || n > 999) return candidate;
    }
}

std::string SongSaver::TrimmedTitle(std::string_view typed) {
    const size_t first = typed.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const size_t last = typed.find_last_not_of(' ');
    return std::string(typed.substr(first, last - first + 1));
}

fs::path SongSaver::MusicFolder() {
    return engine::MusicFolder::Resolve(kFolderName);
}

std::optional<SavedSong> SongSaver::Save(const SongTake& take, const std::string& title, bool withWav,
                                         const fs::path& folder, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<SavedSong> {
        engine::log::Info("GAME: saving the song failed: " + why);
        if (error) *error = why;
        return std::nullopt;
    };
    if (take.samples.empty()) return fail("The take is empty.");
    std::error_code ec;
    fs::create_directories(folder, ec);
    // An existing folder is no error, so the error code decides here and not the return value.
    if (ec) return fail("Cannot make the folder " + folder.string() + ": " + ec.message());

    const std::string stem = FreeStem(folder, SafeFileStem(title), withWav);
    SavedSong saved{title, folder / (stem + ".ogg"), withWav ? folder / (stem + ".wav") : fs::path()};
    if (!IsInside(saved.ogg, folder)) return fail("The name \"" + title + "\" cannot be used for a file.");
    const engine::AudioTags tags{title, kArtist};
    std::string why;
    if (!engine::WriteOggVorbis(saved.ogg.string(), take.samples, take.sampleRate, kOggQuality, tags, &why))
        return fail("Could not save the song: " + why);
    if (withWav && !engine::WriteWavFile(saved.wav.string(), take.samples, take.sampleRate, tags, &why)) {
        fs::remove(saved.ogg, ec);  // all or nothing: the player tries again with both
        return fail("Could not save the song: " + why);
    }
    engine::log::Info("GAME: song saved to '" + saved.ogg.string() + "'");
    return saved;
}

}  // namespace game
