// Value tweens interpolate up to four float channels whatever the value type; these pack the
// supported types into channels and back. Internal to the tween manager.
#pragma once

#include "engine/core/Math.h"

namespace engine::tween_detail {

inline void Pack(float v, float* c) {
    c[0] = v;
}
inline void Pack(Vec2 v, float* c) {
    c[0] = v.x, c[1] = v.y;
}
inline void Pack(Vec3 v, float* c) {
    c[0] = v.x, c[1] = v.y, c[2] = v.z;
}
inline void Pack(Color v, float* c) {
    c[0] = v.r, c[1] = v.g, c[2] = v.b, c[3] = v.a;
}

template <class T>
T Unpack(const float* c);
template <>
inline float Unpack<float>(const float* c) {
    return c[0];
}
template <>
inline Vec2 Unpack<Vec2>(const float* c) {
    return {c[0], c[1]};
}
template <>
inline Vec3 Unpack<Vec3>(const float* c) {
    return {c[0], c[1], c[2]};
}
template <>
inline Color Unpack<Color>(const float* c) {
    return {c[0], c[1], c[2], c[3]};
}

}  // namespace engine::tween_detail
