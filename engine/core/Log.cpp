/*
 * Passes each message to two receivers in turn, the current sink and then the file channel, under
 * one mutex, so lines from different threads do not interleave. The setters swap a receiver under
 * the same mutex and hand back the old one, which is how Capture diverts the sink for its lifetime
 * and restores it afterwards.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine::log {
namespace {

std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}

std::atomic<bool> consoleVerbose{true};

Sink& CurrentSink() {
    static Sink sink = [](LogLevel level, std::string_view line) {
        if (level == LogLevel::Info && !consoleVerbose.load(std::memory_order_relaxed)) return;
        const char* tag =
            level == LogLevel::Error ? "[error] " : (level == LogLevel::Warning ? "[warn] " : "");
        // A string_view need not end in a zero byte, so its length is passed as the precision.
        std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
    };
    return sink;
}

Sink& FileChannel() {
    static Sink channel;
    return channel;
}

// Receivers run with the mutex held, so one must not log or swap receivers itself: std::mutex is
// not recursive. An empty receiver is skipped.
void Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(SinkMutex());
    if (CurrentSink()) CurrentSink()(level, line);
    if (FileChannel()) FileChannel()(level, line);
}

}  // namespace

void Info(std::string_view line) {
    Write(LogLevel::Info, line);
}
void Notice(std::string_view line) {
    Write(LogLevel::Notice, line);
}
void Warning(std::string_view line) {
    Write(LogLevel::Warning, line);
}
void Error(std::string_view line) {
    Write(LogLevel::Error, line);
}

Sink SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void SetConsoleVerbose(bool verbose) {
    consoleVerbose.store(verbose, std::memory_order_relaxed);
}
bool ConsoleVerbose() {
    return consoleVerbose.load(std::memory_order_relaxed);
}

Sink SetFileChannel(Sink channel) {
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(FileChannel());
    FileChannel() = std::move(channel);
    return previous;
}

Capture::Capture() {
    previous_ = SetSink([this](LogLevel, std::string_view line) {
        text_.append(line);
        text_.push_back('\n');
    });
}

Capture::~Capture() {
    // Nested captures must end in reverse order, or an older sink comes back too soon.
    SetSink(std::move(previous_));
}

}  // namespace engine::log
