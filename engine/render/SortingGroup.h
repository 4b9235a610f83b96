// Makes an object's subtree one unit of the world's draw order: the whole subtree is drawn together
// at the group's sortingOrder, and the subtree's own renderers sort by their orders inside it
// (see RenderSortKey.h).
#pragma once

#include "engine/core/Component.h"

namespace engine {

class SortingGroup : public ComponentT<SortingGroup> {
  public:
    int sortingOrder = 0;
};

}  // namespace engine
