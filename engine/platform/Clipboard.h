// The system clipboard while a window backend provides one; without one (headless runs, tests) a
// clipboard of the process's own, so copying and pasting behave the same everywhere. Main thread only.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Clipboard {
  public:
    static void SetText(const std::string& text);
    // Empty when the clipboard holds no text.
    static std::string GetText();

    // The system's clipboard, given by the window backend while it runs.
    struct System {
        // False with `error` set when the system refused the text.
        std::function<bool(const std::string& text, std::string& error)> setText;
        std::function<std::string()> getText;
    };
    // An empty System (the default) goes back to the process's own clipboard.
    static void UseSystem(System system);
};

}  // namespace engine
