/*
 * Copies log lines into a file for as long as the object lives. The constructor moves the last
 * run's file aside, opens a new one and hooks Write into the log; the destructor undoes this.
 * Without a file no hook is installed, and only the console verbosity is changed and later
 * restored.
 */
#include "engine/platform/RunLog.h"

#include <ctime>
#include <string>
#include <system_error>

#include "engine/platform/Application.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

const char* Tag(LogLevel level) {
    switch (level) {
        case LogLevel::Error:
            return "[error] ";
        case LogLevel::Warning:
            return "[warn] ";
        case LogLevel::Notice:
        case LogLevel::Info:
            break;
    }
    return "";
}

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace

RunLog::RunLog(const fs::path& folder, bool verboseConsole) : path_(folder / kFileName) {
    previousVerbose_ = log::ConsoleVerbose();
    log::SetConsoleVerbose(verboseConsole);

    std::error_code ec;
    // Must come before the fopen, whose "w" mode would empty the old log.
    if (fs::exists(path_, ec)) fs::rename(path_, folder / kPreviousFileName, ec);
    file_ = std::fopen(path_.c_str(), "w");
    if (!file_) {
        log::Warning("LOG: cannot write " + path_.string() + "; this run keeps no log file");
        return;
    }
    std::fprintf(file_, "Beat Stage %s, started %s\n", Application::version(), UtcNow().c_str());
    std::fflush(file_);
    // The callback holds this, so the object must stay at one address until the destructor unhooks
    // it.
    previousChannel_ =
        log::SetFileChannel([this](LogLevel level, std::string_view line) { Write(level, line); });
}

RunLog::~RunLog() {
    if (!file_) {
        log::SetConsoleVerbose(previousVerbose_);
        return;
    }
    // Unhooked before the fclose, so that later lines are not sent to a closed file.
    log::SetFileChannel(std::move(previousChannel_));
    log::SetConsoleVerbose(previousVerbose_);
    std::fclose(file_);
}

// Called with the log's lock held, from whichever thread logs.
void RunLog::Write(LogLevel level, std::string_view line) {
    if (full_) return;
    const char* tag = Tag(level);
    // The 16 spare bytes cover the longest tag (8) and the newline. With written_ at 8388500, a
    // line of 92 bytes still fits and one of 93 closes the log for good, even to shorter lines.
    if (written_ + line.size() + 16 > kMaxBytes) {
        full_ = true;
        std::fputs("LOG: the log file is full; later lines are not kept\n", file_);
    } else {
        // The view need not end in a null character, so its length is passed as the precision.
        std::fprintf(file_, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
        written_ += std::char_traits<char>::length(tag) + line.size() + 1;
    }
    // Flushed per line: the lines before a crash are the ones that explain it.
    std::fflush(file_);
}

}  // namespace engine
