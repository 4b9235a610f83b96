// A list of handlers per pointer-event kind on one object; an event of a kind runs every handler
// of that kind in the order added.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class EventTrigger : public ComponentT<EventTrigger>,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
  public:
    using Handler = std::function<void(PointerEventData&)>;

    EventTrigger() = default;
    EventTrigger(const EventTrigger& o) : ComponentT(o) {}  // handlers are code: a copy starts empty

    void Add(PointerEventKind kind, Handler handler) { entries_.emplace_back(kind, std::move(handler)); }
    size_t count(PointerEventKind kind) const;

    void OnPointerEnter(PointerEventData& e) override { Run(PointerEventKind::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Run(PointerEventKind::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Run(PointerEventKind::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Run(PointerEventKind::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Run(PointerEventKind::PointerClick, e); }

  private:
    void Run(PointerEventKind kind, PointerEventData& e);
    std::vector<std::pair<PointerEventKind, Handler>> entries_;
};

}  // namespace engine
