// Engine log: one line per message, prefixed by its subsystem ("AUDIO: ..."). Goes to standard error
// by default; tests and the driver can capture it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace log {

using Sink = std::function<void(LogLevel, std::string_view line)>;

void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);

// Replaces the sink; returns the previous one so a scope can restore it.
Sink SetSink(Sink sink);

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
