// SongHomeButton: a home-screen button of the song features, by its `action`: "mySongs" opens
// the list of saved takes, "openMixCode" opens the mix code on the clipboard. The first time the
// home screen shows, a code given with --mix is opened.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class SongHomeButton : public engine::ComponentT<SongHomeButton> {
  public:
    std::string action;

    void OnClick();

    void Awake() override;
    void OnEnable() override;
};

}  // namespace game
