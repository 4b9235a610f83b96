#include "engine/platform/Clipboard.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string& ProcessClipboard() {
    static std::string text;
    return text;
}

bool HasSystemClipboard() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

}  // namespace

void Clipboard::SetText(const std::string& text) {
    ProcessClipboard() = text;
    if (HasSystemClipboard() && SDL_SetClipboardText(text.c_str()) != 0)
        log::Warning(std::string("PLATFORM: the clipboard refused the text: ") + SDL_GetError());
}

std::string Clipboard::GetText() {
    if (!HasSystemClipboard()) return ProcessClipboard();
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

}  // namespace engine
