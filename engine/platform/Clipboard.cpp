/*
 * Keeps text in a process-wide string and also hands it to the system clipboard while one is
 * installed; reads then come from the system.
 */
#include "engine/platform/Clipboard.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string& ProcessClipboard() {
    static std::string text;
    return text;
}

Clipboard::System& SystemClipboard() {
    static Clipboard::System system;
    return system;
}

bool HasSystemClipboard() {
    const Clipboard::System& system = SystemClipboard();
    // Both functions are required, so a copy and the paste after it use the same clipboard.
    return system.setText && system.getText;
}

}  // namespace

void Clipboard::SetText(const std::string& text) {
    // Stored here too, so the last text set survives UseSystem going back to an empty System.
    ProcessClipboard() = text;
    std::string error;
    if (HasSystemClipboard() && !SystemClipboard().setText(text, error))
        log::Warning("PLATFORM: the clipboard refused the text: " + error);
}

std::string Clipboard::GetText() {
    if (!HasSystemClipboard()) return ProcessClipboard();
    return SystemClipboard().getText();
}

void Clipboard::UseSystem(System system) {
    SystemClipboard() = std::move(system);
}

}  // namespace engine
