// libFuzzer target for Tiled maps: the input is a map and, after the first NUL byte, the external
// tile set it may name. Any bytes give a map or a ContentError naming the map or the tile set.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/tilemap/TiledMapLoader.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t split = text.find('\0');
    const std::string map = text.substr(0, split);
    const std::optional<std::string> tileSet =
        split == std::string::npos ? std::nullopt : std::optional<std::string>(text.substr(split + 1));
    try {
        const engine::TiledMap parsed =
            engine::ParseTiledMap(map, "Maps/fuzz.tmj", [&](const std::string&) { return tileSet; });
        fuzz::Check(parsed.width >= 0 && parsed.height >= 0);
    } catch (const engine::ContentError& e) {
        fuzz::Check(!e.file.empty());
    }
    return 0;
}
