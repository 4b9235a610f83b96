// Writing a file so that it appears whole or not at all: the bytes go to "<path>.part", which is
// flushed, closed and renamed over `path`; any failure removes the part file and says why.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace engine {

// `write` fills the open file and returns false (with `error` set) when it cannot.
bool CommitFile(const std::string& path, const std::function<bool(std::FILE*, std::string*)>& write,
                std::string* error);

}  // namespace engine
