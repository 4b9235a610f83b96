// A one-line text entry. A tap focuses it: the platform's text entry turns on (a phone shows its
// keyboard), typed text goes in at the caret (shown at the end), backspace erases a
// character, enter commits and lets go of the focus, and so does a touch anywhere else. The text
// is shown by the Text on the field or its first child with one. Commit listeners get the text.
// One field has the focus at a time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/TextEntry.h"

namespace engine {

class Text;

class TextField : public ComponentT<TextField>, public IPointerClickHandler {
  public:
    int maxLength = 64;        // characters
    bool interactable = true;  // false: only code gives it the focus (a "Rename" button)
    // The colour of the field's own graphic (its box) while it has the focus; clear leaves it be.
    Color focusedColor = Color::Clear();

    // Listeners are code, not template data: a copy of a field starts with none.
    TextField() = default;
    TextField(const TextField& o)
        : ComponentT(o), maxLength(o.maxLength), interactable(o.interactable), focusedColor(o.focusedColor) {}
    ~TextField() override;

    const std::string& text() const { return entry_.text(); }
    // Replaces the text (cleaned and cut to maxLength) without telling the listeners.
    void SetText(const std::string& text);
    void AddCommitListener(std::function<void(const std::string&)> listener) {
        onCommit_.push_back(std::move(listener));
    }

    bool focused() const { return focused_ == this; }
    void Focus();
    // Lets go of the focus; the listeners hear the text when `commit`.
    void Blur(bool commit = true);
    static TextField* Focused() { return focused_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPointerClick(PointerEventData& e) override;

  private:
    void ApplyTyped();
    bool TouchBeganOutside() const;
    void Show();
    void ShowFocusColor(bool focused);

    TextEntry entry_;
    Text* label_ = nullptr;
    Color colorUnfocused_ = Color::White();
    std::vector<std::function<void(const std::string&)>> onCommit_;
    static inline TextField* focused_ = nullptr;
};

}  // namespace engine
