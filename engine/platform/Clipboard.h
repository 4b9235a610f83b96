// The system clipboard (SDL's) while a window runs; without one (headless runs, tests) a clipboard
// of the process's own, so copying and pasting behave the same everywhere. Main thread only.
#pragma once

#include <string>

namespace engine {

class Clipboard {
public:
    static void SetText(const std::string& text);
    // Empty when the clipboard holds no text.
    static std::string GetText();
};

}  // namespace engine
