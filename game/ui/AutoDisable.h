// Deactivates its object `timeDelay` seconds after each activation. Set on templates; the wait is
// a routine of the object, so deactivating the object earlier cancels it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace VondelFramework {

class AutoDisable : public engine::ComponentT<AutoDisable> {
  public:
    float timeDelay = 0;
    bool ignoreTimescale = false;

    void OnEnable() override;

  private:
    engine::Routine ieDisable();
};

}  // namespace VondelFramework
