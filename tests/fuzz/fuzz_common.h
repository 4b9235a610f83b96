// Shared by the libFuzzer targets: a quiet log, and the one rule every reader of outside text keeps:
// a fault comes out as a ContentError (or the reader's own documented error) naming the file, never
// as anything else. A broken check aborts, which libFuzzer reports as a finding.
#pragma once

#include <cstdlib>
#include <string_view>

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"

namespace fuzz {

inline void Check(bool holds) {
    if (!holds) std::abort();
}

inline void Quiet() {
    engine::log::SetSink([](engine::LogLevel, std::string_view) {});
}

inline void CheckNames(const engine::ContentError& e, std::string_view file) {
    Check(e.file == file);
    Check(std::string_view(e.what()).substr(0, file.size()) == file);
}

}  // namespace fuzz
