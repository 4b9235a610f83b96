/*
 * Wires two buttons and a text found by name into a counter. Awake does the lookups and adds the
 * listeners; after that each tap goes through Set, which stores the count and redraws it.
 */
#include "game/core/ShowcaseCounter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneSearch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

template <class T>
T* FindComponent(const engine::GameObject& root, const std::string& name) {
    engine::GameObject* o = engine::FindBelow(root, name);
    T* c = o ? o->GetComponent<T>() : nullptr;
    // One warning covers both a missing object and an object without the component; the caller
    // gets null either way.
    if (!c)
        engine::log::Warning("SHOWCASE: no \"" + name + "\" with the expected component under \"" +
                             root.name() + "\"");
    return c;
}

}  // namespace

void ShowcaseCounter::Awake() {
    text_ = FindComponent<engine::Text>(*gameObject(), label);
    // The buttons may outlive this component (it can be destroyed alone): listeners check first.
    engine::WeakRef<ShowcaseCounter> self(this);
    if (auto* tap = FindComponent<engine::Button>(*gameObject(), tapButton))
        tap->AddListener([self] {
            if (self) self->Set(self->count_ + 1);
        });
    if (auto* reset = FindComponent<engine::Button>(*gameObject(), resetButton))
        reset->AddListener([self] {
            if (self) self->Set(0);
        });
    // Shows the starting value, "Taps: 0" by default, before any tap; text_ must be looked up
    // first.
    Show();
}

void ShowcaseCounter::Set(int count) {
    count_ = count;
    Show();
}

void ShowcaseCounter::Show() {
    // With no label the count still changes, it is just not drawn.
    if (text_) text_->text = prefix + std::to_string(count_);
}

}  // namespace game
