// Registers every engine component type and its template fields with the ComponentRegistry.
#pragma once

namespace engine {

void RegisterEngineComponents();

}  // namespace engine
