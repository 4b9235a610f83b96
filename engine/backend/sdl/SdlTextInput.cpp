/*
 * Forces SDL's text entry off at first so active_ starts out right, then acts only on changes.
 */
#include "engine/backend/sdl/SdlTextInput.h"

#include <SDL.h>

namespace engine {

SdlTextInput::SdlTextInput() {
    SDL_StopTextInput();
}

void SdlTextInput::Follow(bool wanted) {
    if (wanted == active_) return;
    active_ = wanted;
    if (wanted)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

}  // namespace engine
