/*
 * Copies carry the settings but not the playing state, which activation sets again through
 * playOnAwake.
 */
#include "game/ui/ParticleEffect.h"

namespace VondelFramework {

ParticleEffect::ParticleEffect(const ParticleEffect& o)
    : ComponentT(o), startLifetime(o.startLifetime), shapeRadius(o.shapeRadius), playOnAwake(o.playOnAwake) {}

void ParticleEffect::OnEnable() {
    if (playOnAwake) Play();
}

}  // namespace VondelFramework
