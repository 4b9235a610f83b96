// AuditionPopup: what the audition's popups share: buttons bound by name (a missing one is an
// engine::ContentError naming the template) and closing by giving the object back to its pool.
#pragma once

#include <functional>
#include <string>

#include "game/ui/BaseUI.h"

namespace game {

class AuditionPopup : public BaseUI {
  public:
    void Close();

  protected:
    void BindButton(const char* name, const std::string& templatePath, std::function<void()> action);
};

}  // namespace game
