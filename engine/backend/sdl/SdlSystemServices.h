// What the desktop offers a window run through SDL: the system browser for Application::OpenURL and
// the system clipboard for Clipboard. Given on construction, taken back on destruction.
#pragma once

namespace engine {

class SdlSystemServices {
  public:
    SdlSystemServices();
    ~SdlSystemServices();
    SdlSystemServices(const SdlSystemServices&) = delete;
    SdlSystemServices& operator=(const SdlSystemServices&) = delete;
};

}  // namespace engine
