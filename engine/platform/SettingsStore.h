// SettingsStore: the player's key/value preferences (integers, floats, texts), kept in an SQLite file
// in the data folder.
//
// Every write is its own transaction with a full sync, so killing the process at any moment leaves
// each key at either its old or its new value. Reads come from an in-memory copy loaded at Open, which
// is also why a write the disk refuses (full, locked, read-only) still shows up in reads for the rest
// of the run. A store that cannot be read is set aside as "<file>.damaged-<timestamp>" and replaced by
// an empty one: the game always starts.
//
// Values keep the kind they were written with. GetFloat reads an integer too; GetInt reads a float
// only when it holds a whole number in range; texts and numbers never convert into each other.
// Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

namespace detail {
struct SettingsDatabase;
}

using SettingValue = std::variant<int64_t, double, std::string>;

class SettingsStore {
  public:
    // The store's file name inside the data folder.
    static constexpr const char* kFileName = "settings.db";

    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens (or creates) the store at `path`. Never fails: a damaged file is set aside and, if no
    // file can be written at all, the store lives in memory for this run. Returns false in that
    // last case.
    bool Open(const std::filesystem::path& path);
    void Close();
    bool isOpen() const;
    // False when the store fell back to memory only.
    bool isPersistent() const;
    const std::filesystem::path& path() const { return path_; }

    int64_t GetInt(std::string_view key, int64_t defaultValue = 0) const;
    double GetFloat(std::string_view key, double defaultValue = 0.0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int64_t value);
    void SetFloat(std::string_view key, double value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Sorted by key.
    std::vector<std::string> Keys() const;
    const std::map<std::string, SettingValue, std::less<>>& AllEntries() const { return entries_; }

    // Kept for callers written against flush-style stores; every write is already on disk.
    void Save() {}

  private:
    void Write(std::string_view key, SettingValue value);
    const SettingValue* Find(std::string_view key) const;

    std::filesystem::path path_;
    std::unique_ptr<detail::SettingsDatabase> db_;
    std::map<std::string, SettingValue, std::less<>> entries_;
};

}  // namespace engine
