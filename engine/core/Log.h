// Engine log: one line per message, prefixed by its subsystem ("AUDIO: ..."). Goes to the sink,
// standard error by default, and to the run's log file when one is attached (RunLog.h). Tests and the
// driver can capture it. Standard error can be kept concise: then it shows notices, warnings and
// errors, and the information lines (the diagnostics of every part) reach only the file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Notice, Warning, Error };

namespace log {

using Sink = std::function<void(LogLevel, std::string_view line)>;

void Info(std::string_view line);
// A line that tells the story of a run (the window opened, closed): shown even when concise.
void Notice(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);

// Replaces the sink; returns the previous one so a scope can restore it.
Sink SetSink(Sink sink);

// The default standard-error sink shows information lines only when verbose (the default).
void SetConsoleVerbose(bool verbose);
bool ConsoleVerbose();

// Every line is also handed to the file channel while one is set; returns the previous one.
Sink SetFileChannel(Sink channel);

// Captures every line written while it lives (tests).
class Capture {
  public:
    Capture();
    ~Capture();
    const std::string& text() const { return text_; }
    bool Contains(std::string_view s) const { return text_.find(s) != std::string::npos; }

  private:
    Sink previous_;
    std::string text_;
};

}  // namespace log
}  // namespace engine
