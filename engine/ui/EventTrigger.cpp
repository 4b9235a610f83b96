#include "engine/ui/EventTrigger.h"

namespace engine {

size_t EventTrigger::count(PointerEventKind kind) const {
    size_t n = 0;
    for (auto& e : entries_) n += e.first == kind;
    return n;
}

void EventTrigger::Run(PointerEventKind kind, PointerEventData& e) {
    if (!isActiveAndEnabled()) return;
    const size_t n = entries_.size();  // handlers added while running wait for the next event
    for (size_t i = 0; i < n && i < entries_.size(); ++i)
        if (entries_[i].first == kind) {
            Handler h = entries_[i].second;
            h(e);
        }
}

}  // namespace engine
