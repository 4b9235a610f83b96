// DesktopNotifier: shows a delivered notification on this desktop's notification server through
// libnotify, loaded at run time (dlopen "libnotify.so.4") so that the build never depends on it.
// Without the library or a server nothing is shown; the first failure writes one log line.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace sdk {

// Shows one notification; false when it could not be shown.
using NotifierFn = std::function<bool(const std::string& title, const std::string& text)>;

class DesktopNotifier {
  public:
    explicit DesktopNotifier(std::string appName);
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    bool available() const;
    bool Show(const std::string& title, const std::string& text);

  private:
    struct Library;
    std::unique_ptr<Library> lib_;
    bool warned_ = false;
};

}  // namespace sdk
