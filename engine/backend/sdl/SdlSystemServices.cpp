/*
 * Plugs stateless functions over SDL's browser and clipboard calls into the engine's shared
 * Application and Clipboard while an SdlSystemServices exists, passing SDL's error text back on
 * failure.
 */
#include "engine/backend/sdl/SdlSystemServices.h"

#include <SDL.h>

#include "engine/platform/Application.h"
#include "engine/platform/Clipboard.h"

namespace engine {
namespace {

bool OpenUrl(const std::string& url, std::string& error) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

bool SetClipboardText(const std::string& text, std::string& error) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

std::string ClipboardText() {
    char* text = SDL_GetClipboardText();
    // SDL allocates the returned text, so it is copied before SDL_free; a null becomes an empty
    // string.
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

}  // namespace

SdlSystemServices::SdlSystemServices() {
    Application::Instance().SetUrlOpener(OpenUrl);
    Clipboard::UseSystem({SetClipboardText, ClipboardText});
}

SdlSystemServices::~SdlSystemServices() {
    Clipboard::UseSystem({});
    Application::Instance().SetUrlOpener({});
}

}  // namespace engine
