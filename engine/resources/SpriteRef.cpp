/*
 * Turns a reference text into a sprite through the shared Resources instance, with one lookup for
 * sheets and one for plain paths.
 */
#include "engine/resources/SpriteRef.h"

#include "engine/resources/Resources.h"

namespace engine {

SpritePtr LoadSpriteRef(const std::string& ref) {
    if (ref.empty()) return nullptr;
    // The first comma splits, so "a,b,c" asks sheet "a" for "b,c".
    if (auto comma = ref.find(','); comma != std::string::npos)
        return Resources::Instance().LoadSubSprite(ref.substr(0, comma), ref.substr(comma + 1));
    return Resources::Instance().LoadSprite(ref);
}

}  // namespace engine
