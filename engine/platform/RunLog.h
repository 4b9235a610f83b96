// RunLog: the full log of one run, kept in the data folder as beatstage.log (the run before it stays
// as beatstage.previous.log), so that standard error can stay concise while every diagnostic line is
// still at hand for a bug report. Attached to the engine log while it lives. A folder that cannot be
// written only costs the file: the run goes on with a warning. The file stops growing at kMaxBytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

class RunLog {
  public:
    static constexpr const char* kFileName = "beatstage.log";
    static constexpr const char* kPreviousFileName = "beatstage.previous.log";
    static constexpr uintmax_t kMaxBytes = 8u << 20;

    // Opens <folder>/beatstage.log and sets the console's verbosity.
    RunLog(const std::filesystem::path& folder, bool verboseConsole);
    ~RunLog();
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    bool open() const { return file_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }

  private:
    void Write(LogLevel level, std::string_view line);

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    uintmax_t written_ = 0;
    bool full_ = false;
    log::Sink previousChannel_;
    bool previousVerbose_ = true;
};

}  // namespace engine
