// A UI text: UTF-8, a TrueType font found at run time, a size in canvas units, alignment inside the
// rect, optional wrapping and best-fit shrinking.
#pragma once

#include <string>

#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public ComponentT<Text, Graphic> {
  public:
    using Anchor = TextAnchor;  // where the laid-out text sits in its rect
    enum class Style { Normal, Bold };

    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 48;
    Style fontStyle = Style::Normal;
    Anchor alignment = Anchor::MiddleCenter;
    bool wrap = true;
    bool bestFit = false;
    int minSize = 16;
    Color outlineColor = Color::Clear();
};

}  // namespace engine
