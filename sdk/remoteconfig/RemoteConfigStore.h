// RemoteConfigStore: the activated remote values kept in one file of the data folder, so that a
// later run starts with them. Saved atomically (a temporary file renamed over the old one), so a
// crash mid-save leaves the previous set; read back as strictly as a fetched document.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "sdk/remoteconfig/RemoteValue.h"

namespace sdk {

class RemoteConfigStore {
  public:
    static constexpr const char* kFileName = "remote-config.json";

    // An empty path keeps nothing.
    explicit RemoteConfigStore(std::filesystem::path file) : file_(std::move(file)) {}

    // The saved set; nullopt when there is none. A file that cannot be read or is refused gives
    // nullopt and its reason in `problem`.
    std::optional<RemoteValues> Load(std::string& problem) const;
    // False (with the reason in `problem`) when the set could not be written.
    bool Save(const RemoteValues& values, std::string& problem) const;

    const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path file_;
};

}  // namespace sdk
