// AppConfig: the game's packaged configuration (assets/config/default.json) with an optional
// `--config FILE` laid over it key by key.
//
// Objects merge recursively; arrays and scalars in the override replace the packaged value whole,
// so an override can shorten a list. Values are read by JSON pointer ("/ads/admob/appId") or by dotted
// path ("ads.admob.appId"); a missing key or one of another kind gives the caller's default.
// A file that cannot be read or parsed raises ConfigError naming the file and line:column.
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class ConfigError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class AppConfig {
  public:
    AppConfig() = default;
    explicit AppConfig(nlohmann::json document);

    // config/default.json of the packaged resources (Resources' roots). Throws ConfigError, saying
    // where it looked, when no root holds it.
    static std::filesystem::path PackagedPath();
    // The packaged file with `overrideFile` merged over it. Throws ConfigError.
    static AppConfig Load(const std::filesystem::path& packagedFile,
                          const std::optional<std::filesystem::path>& overrideFile = std::nullopt);
    // One JSON object file. Throws ConfigError.
    static nlohmann::json ReadObjectFile(const std::filesystem::path& file);
    // `over` laid onto `base`: objects merge recursively, everything else replaces.
    static void MergeOver(nlohmann::json& base, const nlohmann::json& over);

    // The value at a JSON pointer or dotted path; null when absent or the path is malformed.
    const nlohmann::json* Find(std::string_view path) const;
    bool Has(std::string_view path) const { return Find(path) != nullptr; }

    std::string GetString(std::string_view path, std::string_view defaultValue = {}) const;
    int64_t GetInt(std::string_view path, int64_t defaultValue = 0) const;
    double GetFloat(std::string_view path, double defaultValue = 0.0) const;
    bool GetBool(std::string_view path, bool defaultValue = false) const;

    const nlohmann::json& document() const { return document_; }
    // The file that supplied the value at `path`: the override file when it set that value or
    // replaced something above it, else the packaged file. Empty for a config built in memory.
    std::string FileOf(std::string_view path) const;

  private:
    nlohmann::json document_ = nlohmann::json::object();
    nlohmann::json override_ = nlohmann::json::object();
    std::string packagedFile_, overrideFile_;
    mutable std::set<std::string> warnedSections_;
};

}  // namespace engine
