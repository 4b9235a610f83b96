// Writes a generated text file (templates, skeletons, atlases) beside its final name and moves it
// into place, so an interrupted build never leaves half a file for the game to trip over.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace assetgen {

// Throws std::runtime_error when the file cannot be written.
void WriteTextFile(const std::filesystem::path& file, const std::string& text);

// Objects keep the order they were built in, so generated files read like authored ones.
inline void WriteJsonFile(const std::filesystem::path& file, const nlohmann::ordered_json& j) {
    WriteTextFile(file, j.dump(1) + "\n");
}

}  // namespace assetgen
