// libFuzzer target for the driver's line reader: any bytes give a command object or an error, every
// answer dumps to valid UTF-8 JSON, and the argument readers refuse rather than convert what is out
// of range.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/driver/DriverLine.h"
#include "fuzz_common.h"

namespace {

using nlohmann::json;
namespace line = engine::driver_line;

void CheckAnswer(const json& answer) {
    const std::string text = line::Dump(answer);
    const json back = json::parse(text, nullptr, /*allow_exceptions=*/false);
    fuzz::Check(!back.is_discarded());
}

// Every reader on every key, as the commands would use them.
void ReadArguments(const json& command) {
    for (const auto& [key, value] : command.items()) {
        const json one = {{key, value}};
        try {
            const int n = line::RequireCount(one, key.c_str(), 0, line::kMaxFrames);
            fuzz::Check(n >= 0 && n <= line::kMaxFrames);
        } catch (const std::runtime_error& e) {
            CheckAnswer({{"ok", false}, {"error", e.what()}});
        }
        try {
            const double s = line::RequireSeconds(one, key.c_str());
            fuzz::Check(s >= 0 && s <= line::kMaxAdvanceSeconds);
        } catch (const std::runtime_error& e) {
            CheckAnswer({{"ok", false}, {"error", e.what()}});
        }
        try {
            const line::Point p = line::Pair(value, key.c_str());
            fuzz::Check(p.x >= -line::kMaxCoordinate && p.x <= line::kMaxCoordinate);
            fuzz::Check(p.y >= -line::kMaxCoordinate && p.y <= line::kMaxCoordinate);
        } catch (const std::runtime_error& e) {
            CheckAnswer({{"ok", false}, {"error", e.what()}});
        }
        try {
            CheckAnswer({{"ok", false},
                         {"error", "unknown command '" + line::RequireString(one, key.c_str()) + "'"}});
        } catch (const std::runtime_error&) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto command = line::Parse(text, error);
    if (!command) {
        fuzz::Check(!error.empty());
        CheckAnswer({{"ok", false}, {"error", error}});
        return 0;
    }
    CheckAnswer(*command);
    if (command->is_object()) ReadArguments(*command);
    return 0;
}
