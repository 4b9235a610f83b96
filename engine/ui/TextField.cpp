/*
 * Joins a TextEntry to the focus, the platform's text entry and a Text label. Focus and Blur move
 * the shared focused_ pointer and switch text entry with it; while focused, Update feeds the typed
 * events to entry_, looks for a touch outside and refreshes the label. Apart from destruction, the
 * focus is lost through Blur, which by default hands the text to the commit listeners.
 */
#include "engine/ui/TextField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr const char* kCaret = "|";

void WantTextEntry(bool wanted) {
    if (World* world = World::Current()) world->input().SetTextEntryWanted(wanted);
}

}  // namespace

TextField::~TextField() {
    // The world may be going away too: only forget the focus here (OnDestroy tells the input).
    if (focused_ == this) focused_ = nullptr;
}

// Lets go of the focus without a commit: no listener runs and the label is left alone.
void TextField::OnDestroy() {
    if (focused_ != this) return;
    focused_ = nullptr;
    WantTextEntry(false);
}

void TextField::Awake() {
    entry_.SetMaxLength(static_cast<size_t>(std::max(0, maxLength)));
    label_ = gameObject()->GetComponentInChildren<Text>(true);
    Show();
}

void TextField::SetText(const std::string& text) {
    // maxLength is a public field that may have changed since Awake, so the limit is taken again
    // before the text is cut.
    entry_.SetMaxLength(static_cast<size_t>(std::max(0, maxLength)));
    entry_.SetText(text);
    Show();
}

void TextField::Focus() {
    if (!isActiveAndEnabled() || focused()) return;
    // The old field commits here, while focused_ still points at it; Blur does nothing for a field
    // without the focus.
    if (focused_) focused_->Blur();
    focused_ = this;
    WantTextEntry(true);
    ShowFocusColor(true);
    Show();
}

void TextField::Blur(bool commit) {
    if (!focused()) return;
    // Cleared before Show, which would otherwise leave the caret in the label, and before the
    // listeners, so that one of them may give a field the focus again.
    focused_ = nullptr;
    WantTextEntry(false);
    ShowFocusColor(false);
    Show();
    if (!commit) return;
    // A listener may add listeners or close the field's panel; run the ones present now.
    auto listeners = onCommit_;
    for (auto& l : listeners) {
        try {
            l(entry_.text());
        } catch (const std::exception& e) {
            log::Error("UI: the text of '" + gameObject()->name() + "' was not taken: " + e.what());
        }
    }
}

void TextField::OnPointerClick(PointerEventData&) {
    if (interactable) Focus();
}

void TextField::OnDisable() {
    Blur();
}

bool TextField::TouchBeganOutside() const {
    const Canvas* canvas = Canvas::Of(*gameObject());
    const RectTransform* rect = transform().rect();
    if (!canvas || !rect) return false;
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        if (touch.phase == TouchPhase::Began &&
            !rect->worldRect().Contains(canvas->ScreenToCanvas(touch.position)))
            return true;
    }
    return false;
}

void TextField::ApplyTyped() {
    for (const TextEvent& event : Input::TextEvents()) {
        if (entry_.Apply(event)) {
            Blur();
            // The commit ends the typing: events after it in this frame are not applied.
            return;
        }
    }
}

void TextField::Update() {
    if (!focused()) return;
    ApplyTyped();
    if (focused() && TouchBeganOutside()) Blur();
    Show();
}

void TextField::ShowFocusColor(bool focused) {
    Graphic* box = gameObject()->GetComponent<Graphic>();
    if (!box || focusedColor == Color::Clear()) return;
    // Saved at each focus, so a colour set between two focuses is the one that comes back.
    if (focused) colorUnfocused_ = box->color;
    box->color = focused ? focusedColor : colorUnfocused_;
}

void TextField::Show() {
    if (!label_) return;
    // A steady caret: a blinking one would nudge centred text sideways at every blink.
    label_->text = focused() ? entry_.text() + kCaret : entry_.text();
}

}  // namespace engine
