// Gives its object back to the pool `timeDelay` seconds after each activation. Deactivating the
// object earlier cancels the wait (it is a routine of the object).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace VondelFramework {

class AutoDeSpawn : public engine::ComponentT<AutoDeSpawn> {
  public:
    float timeDelay = 0;
    bool ignoreTimescale = false;
    // Despite the name this is a switch, not a chance: above 0 the object is never given back.
    float probalityNoDespawn = -1;

    void OnEnable() override;

  private:
    engine::Routine ieDeSpawn();
};

}  // namespace VondelFramework
