// Writing files in the data folder without ever touching a file that is not ours.
//
// ReplaceFile writes the new contents to a fresh temporary file beside the target (created with
// O_CREAT|O_EXCL|O_NOFOLLOW, mode 0600, so a link or another user's file planted under a guessable
// name is never followed or truncated), syncs it and renames it over the target: a reader sees the
// old contents or the new, never half. MakePrivateFolder makes a folder of mode 0700 or accepts an
// existing one only when it is a real folder owned by us that nobody else can enter.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

bool ReplaceFile(const std::filesystem::path& target, std::string_view contents, std::string& problem);

bool MakePrivateFolder(const std::filesystem::path& folder, std::string& problem);

}  // namespace engine
