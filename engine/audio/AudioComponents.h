// Registers the audio components with the template registry.
#pragma once

namespace engine {

class ComponentRegistry;
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
