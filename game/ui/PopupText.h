// PopupText: the toast panel. Its label is the child "txt_content"; PopupMgr sets the text and
// gives the toast back to the pool when its time is up. `content` remembers the text last set, so
// a late timer can tell whether the toast still shows its text or has been reused for another.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/ui/BaseUI.h"

namespace engine {
class Text;
}

namespace game {

class PopupText : public engine::ComponentT<PopupText, BaseUI> {
  public:
    engine::Text* txt_content = nullptr;

    void GetAllComponents() override;
    void SetContent(const std::string& text);
    const std::string& content() const { return content_; }
    // Gives the toast back to the pool early (for the template to call, e.g. on a tap).
    void Despawn();

  private:
    std::string content_;
};

}  // namespace game
