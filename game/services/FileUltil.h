// FileUltil: the framework's file functions on file-system paths. Opening the path it is given is
// their job, so they take any path; a caller whose path comes from outside input (a name in a
// download, a remote value) resolves it with PathInDataFolder first.
//
// Platform errors (a missing file, no permission) reach the caller as std::filesystem::filesystem_error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class FileUltil {
  public:
    static bool IsFileExists(const std::filesystem::path& path);
    // A file that is not there is left as it is.
    static void DeleteFile(const std::filesystem::path& path);
    // The folder and everything in it, when it exists.
    static void DeleteFolder(const std::filesystem::path& path);

    // Creates the missing parent folders; with isReplace an existing file is deleted first; then
    // writes every byte (an existing file is overwritten either way).
    static void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                          bool isReplace = false);
    static void WriteFile(const std::filesystem::path& path, std::string_view text, bool isReplace = false);

    static std::string ReadFile(const std::filesystem::path& path);
    static std::vector<uint8_t> ReadFileByte(const std::filesystem::path& path);

    // `relative` under `dataFolder`; nullopt for an empty, absolute or ".."-holding path, so that
    // outside input never reaches a file outside the data folder.
    static std::optional<std::filesystem::path> PathInDataFolder(const std::filesystem::path& dataFolder,
                                                                 std::string_view relative);

  private:
    static void WriteBytes(const std::filesystem::path& path, const char* data, size_t size, bool isReplace);
};

}  // namespace game
