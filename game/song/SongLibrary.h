// SongLibrary: the player's saved takes ("My songs"), kept as a small JSON index in the data
// folder ("songs.json"). Every change is written at once and whole (a crash leaves the old index or
// the new one). A damaged index is set aside as "songs.json.bad" and the list starts empty; an
// entry whose file has gone (deleted by hand, card removed) stays listed as missing until removed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace game {

struct SongEntry {
    std::string title;
    std::string ogg;  // absolute paths
    std::string wav;  // empty when only the Ogg was saved
    std::string mixCode;
    std::string theme;
    double seconds = 0;
    int64_t madeAt = 0;  // seconds since the epoch

    bool IsMissing() const;
};

class SongLibrary {
  public:
    static constexpr const char* kIndexName = "songs.json";

    explicit SongLibrary(std::filesystem::path indexFile);

    // The one library of the running game, in its data folder.
    static SongLibrary& Shared();

    // Newest last.
    const std::vector<SongEntry>& entries() const { return entries_; }
    // Each false (with the reason) when the index cannot be written; the list is unchanged then.
    bool Add(SongEntry entry, std::string* error = nullptr);
    // A new title (spaces around it trimmed; an empty one refused). The files are renamed after it
    // in their own folder, with the saver's safe names, numbered when taken, and tagged with it.
    bool Rename(size_t index, const std::string& title, std::string* error = nullptr);
    // Forgets the entry and deletes its files.
    bool Remove(size_t index, std::string* error = nullptr);
    void Reload();

    // The file most recently saved in this run (empty before any).
    const std::string& lastFile() const { return lastFile_; }

  private:
    bool Write(const std::vector<SongEntry>& entries, std::string* error);
    static void RetagFiles(const SongEntry& entry);

    std::filesystem::path indexFile_;
    std::vector<SongEntry> entries_;
    std::string lastFile_;
};

}  // namespace game
