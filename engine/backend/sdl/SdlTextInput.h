// Turns SDL's text entry on while a text field has the focus and off otherwise. On a desktop SDL
// starts with it on, which would send key presses to input methods for nothing; on a phone it is
// what shows and hides the soft keyboard. Main thread, with video initialised.
#pragma once

namespace engine {

class SdlTextInput {
  public:
    SdlTextInput();
    // Once per frame, with what the game wants (Input::textEntryWanted).
    void Follow(bool wanted);
    bool active() const { return active_; }

  private:
    bool active_ = false;
};

}  // namespace engine
