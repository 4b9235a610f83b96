// The engine showcase's demo behaviour: a tap on one button adds one to a counter, a tap on the other
// sets it back to zero, and a Text shows the count, so a click in the window visibly lands. The
// three objects are found below this one by name; a missing one is logged and left out.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

class ShowcaseCounter : public engine::ComponentT<ShowcaseCounter> {
  public:
    std::string tapButton = "ButtonTap";
    std::string resetButton = "ButtonReset";
    std::string label = "TapCount";
    std::string prefix = "Taps: ";

    int count() const { return count_; }

    void Awake() override;

  private:
    void Set(int count);
    void Show();

    int count_ = 0;
    engine::WeakRef<engine::Text> text_;
};

}  // namespace game
