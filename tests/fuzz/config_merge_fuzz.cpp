// libFuzzer target for the configuration: the input is split into a packaged file and an override
// (at the first NUL byte), both read from disk as the game reads them, merged, and read back by every
// accessor. A bad file must be a ConfigError naming it; reads never throw.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/AppConfig.h"
#include "fuzz_common.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path folder;

void Write(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every path of the merged document, and a few that are not there.
void ReadEverything(const engine::AppConfig& config, const json& node, const std::string& path, int depth) {
    config.GetString(path, "d");
    config.GetInt(path, 1);
    config.GetFloat(path, 2);
    config.GetBool(path, true);
    config.FileOf(path);
    config.Find(path + "/missing/deeper");
    if (depth > 8 || !node.is_object()) return;
    for (const auto& [key, value] : node.items()) {
        std::string escaped;
        for (char c : key)
            escaped += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
        ReadEverything(config, value, path + "/" + escaped, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    std::string pattern = (fs::temp_directory_path() / "config-fuzz-XXXXXX").string();
    fuzz::Check(mkdtemp(pattern.data()) != nullptr);
    folder = pattern;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const size_t split = text.find('\0');
    const fs::path packaged = folder / "default.json", override = folder / "override.json";
    Write(packaged, text.substr(0, split));
    const bool hasOverride = split != std::string_view::npos;
    if (hasOverride) Write(override, text.substr(split + 1));
    engine::AppConfig config;
    try {
        config =
            engine::AppConfig::Load(packaged, hasOverride ? std::optional<fs::path>(override) : std::nullopt);
    } catch (const engine::ConfigError& e) {
        const std::string_view message = e.what();
        fuzz::Check(message.starts_with(packaged.string()) ||
                    (hasOverride && message.starts_with(override.string())));
        return 0;
    }
    fuzz::Check(config.document().is_object());
    ReadEverything(config, config.document(), "", 0);
    return 0;
}
