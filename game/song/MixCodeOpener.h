// MixCodeOpener: rebuilds the stage of a mix code - from the home screen's "Open mix code" (the
// code on the clipboard) or from `--mix CODE` once the home screen is up. A code that cannot be
// read or rebuilt here changes nothing and says why in a toast; one that can starts a Basic game
// with its theme and background and puts its beats on the slots in step.
#pragma once

#include <string>
#include <string_view>

namespace game {

class MixCodeOpener {
  public:
    // False (and the toast) when refused; `error` gets the message too.
    static bool Open(std::string_view code, std::string* error = nullptr);
    static bool OpenFromClipboard();

    // The code given on the command line, opened by OpenLaunchCode the first time home shows.
    static void SetLaunchCode(std::string code);
    static void OpenLaunchCode();
};

}  // namespace game
