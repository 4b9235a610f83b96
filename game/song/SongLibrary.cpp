/*
 * Keeps the list of songs in memory and mirrors it in a JSON index. Each change is made on a copy
 * of the list, the copy is written to disk, and only then does it replace the list in memory, so a
 * failed write leaves the two in step. Add works on the index alone, while Rename and Remove also
 * touch the sound files, each in an order chosen so that a failure never leaves the index naming
 * files that were moved away.
 */
#include "game/song/SongLibrary.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/app/Runtime.h"
#include "engine/audio/AudioRetag.h"
#include "engine/core/Log.h"
#include "engine/platform/FileCommit.h"
#include "game/song/SongSaver.h"

namespace game {
namespace fs = std::filesystem;
namespace {

nlohmann::json ToJson(const SongEntry& e) {
    return {{"title", e.title}, {"ogg", e.ogg},         {"wav", e.wav},      {"mixCode", e.mixCode},
            {"theme", e.theme}, {"seconds", e.seconds}, {"madeAt", e.madeAt}};
}

// Null for an entry this game cannot use (another program's edit, a damaged line).
std::unique_ptr<SongEntry> FromJson(const nlohmann::json& j) {
    // Only the title and the Ogg path are required; every other key may be absent or of the wrong
    // type and then keeps its empty or zero default.
    if (!j.is_object() || !j.contains("title") || !j["title"].is_string() || !j.contains("ogg") ||
        !j["ogg"].is_string())
        return nullptr;
    auto e = std::make_unique<SongEntry>();
    e->title = j["title"].get<std::string>();
    e->ogg = j["ogg"].get<std::string>();
    auto text = [&](const char* key) {
        return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : "";
    };
    e->wav = text("wav");
    e->mixCode = text("mixCode");
    e->theme = text("theme");
    if (j.contains("seconds") && j["seconds"].is_number()) e->seconds = j["seconds"].get<double>();
    if (j.contains("madeAt") && j["madeAt"].is_number_integer()) e->madeAt = j["madeAt"].get<int64_t>();
    return e;
}

}  // namespace

// The error_code overload makes a path that cannot be examined count as missing instead of
// throwing.
bool SongEntry::IsMissing() const {
    std::error_code ec;
    return !fs::is_regular_file(ogg, ec);
}

SongLibrary::SongLibrary(fs::path indexFile) : indexFile_(std::move(indexFile)) {
    Reload();
}

SongLibrary& SongLibrary::Shared() {
    static fs::path folder;
    static std::unique_ptr<SongLibrary> shared;
    engine::Runtime* runtime = engine::Runtime::Current();
    const fs::path wanted = runtime ? runtime->dataDir() : fs::temp_directory_path();
    // A changed data folder replaces the library, which destroys the old one: fetch it again
    // through Shared() rather than keeping the reference.
    if (!shared || folder != wanted) {
        folder = wanted;
        shared = std::make_unique<SongLibrary>(folder / kIndexName);
    }
    return *shared;
}

void SongLibrary::Reload() {
    entries_.clear();
    std::error_code ec;
    if (!fs::exists(indexFile_, ec)) return;
    std::ifstream in(indexFile_);
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // check catches.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("songs") || !doc["songs"].is_array()) {
        const fs::path aside = indexFile_.string() + ".bad";
        fs::rename(indexFile_, aside, ec);
        engine::log::Warning("GAME: the song list '" + indexFile_.string() + "' is damaged; set aside as '" +
                             aside.string() + "', starting an empty one");
        return;
    }
    // One unusable entry is skipped and the rest still load, so the indexes given to Rename and
    // Remove count loaded entries, not lines of the JSON array.
    for (const auto& j : doc["songs"])
        if (auto e = FromJson(j)) entries_.push_back(std::move(*e));
}

// Takes the list as an argument because callers pass the changed copy before entries_ has it.
bool SongLibrary::Write(const std::vector<SongEntry>& entries, std::string* error) {
    nlohmann::json doc = {{"version", 1}, {"songs", nlohmann::json::array()}};
    for (const SongEntry& e : entries) doc["songs"].push_back(ToJson(e));
    const std::string text = doc.dump(2) + "\n";
    std::error_code ec;
    fs::create_directories(indexFile_.parent_path(), ec);
    return engine::CommitFile(
        indexFile_.string(),
        [&](std::FILE* f, std::string* why) {
            if (std::fwrite(text.data(), 1, text.size(), f) == text.size()) return true;
            *why = "cannot write '" + indexFile_.string() + "': " + std::strerror(errno);
            return false;
        },
        error);
}

bool SongLibrary::Add(SongEntry entry, std::string* error) {
    std::vector<SongEntry> next = entries_;
    // The path is copied first, since the entry is moved into the list on the next line.
    const std::string file = entry.ogg;
    next.push_back(std::move(entry));
    if (!Write(next, error)) return false;
    entries_ = std::move(next);
    lastFile_ = file;
    return true;
}

// Works in the order files, index, memory, tags. Until the index is written, a failure moves the
// files back through undo; tagging comes last because it cannot refuse the rename.
bool SongLibrary::Rename(size_t index, const std::string& typed, std::string* error) {
    if (index >= entries_.size()) return false;
    const std::string title = SongSaver::TrimmedTitle(typed);
    if (title.empty()) {
        if (error) *error = "A song needs a name.";
        return false;
    }
    std::vector<SongEntry> next = entries_;
    SongEntry& e = next[index];
    e.title = title;
    // The files follow the name, in the folder they are in; a missing file has nothing to follow.
    std::vector<std::pair<fs::path, fs::path>> moved;
    auto undo = [&] {
        std::error_code ec;
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) fs::rename(it->second, it->first, ec);
    };
    const fs::path ogg = e.ogg;
    const fs::path folder = ogg.parent_path();
    const std::string own = ogg.stem().string();
    // The file's present stem is passed along and compared with the result: when "b.ogg" gets a
    // title that still yields "b", no file is moved and only the title changes.
    const std::string free = SongSaver::FreeStem(folder, SongSaver::SafeFileStem(title), !e.wav.empty(), own);
    if (!e.IsMissing() && free != own) {
        // These point into the copy in next, so the new paths reach entries_ only with the final
        // swap.
        std::vector<std::string*> files{&e.ogg};
        if (!e.wav.empty()) files.push_back(&e.wav);
        for (std::string* file : files) {
            const fs::path from = *file;
            const fs::path to = folder / (free + from.extension().string());
            std::error_code ec;
            fs::rename(from, to, ec);
            // An error counts as a failure only while the source still exists; a vanished source
            // just gets its path emptied below.
            if (ec && fs::exists(from)) {
                undo();
                if (error) *error = "Cannot rename '" + from.string() + "': " + ec.message();
                return false;
            }
            if (!ec) moved.emplace_back(from, to);
            *file = ec ? std::string() : to.string();  // a WAV deleted by hand is forgotten
        }
    }
    if (!Write(next, error)) {
        undo();
        return false;
    }
    entries_ = std::move(next);
    RetagFiles(entries_[index]);
    return true;
}

void SongLibrary::RetagFiles(const SongEntry& e) {
    // The sound plays on under its old tag if this fails: worth a log line, not a refused rename.
    const engine::AudioTags tags{e.title, SongSaver::kArtist};
    std::string why;
    if (!e.IsMissing() && !engine::RetagOggVorbis(e.ogg, tags, &why)) engine::log::Warning("GAME: " + why);
    std::error_code ec;
    if (!e.wav.empty() && fs::is_regular_file(e.wav, ec) && !engine::RetagWav(e.wav, tags, &why))
        engine::log::Warning("GAME: " + why);
}

// The index is written before the files are deleted: if the write fails, the song is still listed
// and its files are untouched. Errors from the deletions are ignored.
bool SongLibrary::Remove(size_t index, std::string* error) {
    if (index >= entries_.size()) return false;
    std::vector<SongEntry> next = entries_;
    const SongEntry gone = next[index];
    next.erase(next.begin() + static_cast<std::ptrdiff_t>(index));
    if (!Write(next, error)) return false;
    entries_ = std::move(next);
    std::error_code ec;
    fs::remove(gone.ogg, ec);
    if (!gone.wav.empty()) fs::remove(gone.wav, ec);
    return true;
}

}  // namespace game
