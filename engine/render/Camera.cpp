/*
 * Registers enabled cameras in a shared component list, from which main() picks one, and converts
 * points between screen and world. Both conversions map through worldViewRect(), which centres
 * viewSize() on the transform's position and so follows the current screen size.
 */
#include "engine/render/Camera.h"

#include "engine/core/ComponentList.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"

namespace engine {

void Camera::OnEnable() {
    ComponentList<Camera>::Add(this);
}
void Camera::OnDisable() {
    ComponentList<Camera>::Remove(this);
}

Camera* Camera::main() {
    auto cams = ComponentList<Camera>::Of(World::Current());
    for (Camera* c : cams)
        if (c->isMain) return c;
    return cams.empty() ? nullptr : cams.front();
}

Vec2 Camera::viewSize() const {
    float h = orthographicSize * 2;
    // A screen without height counts as square, which avoids a division by zero. At 1920 x 1080
    // and size 5 the view is about 17.8 x 10 units.
    float aspect = Screen::height() > 0 ? static_cast<float>(Screen::width()) / Screen::height() : 1;
    return {h * aspect, h};
}

Rect Camera::worldViewRect() const {
    Vec2 size = viewSize();
    Vec3 p = transform().position();
    return {p.x - size.x / 2, p.y - size.y / 2, size.x, size.y};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Rect view = worldViewRect();
    float sx = Screen::width() > 0 ? screen.x / Screen::width() : 0;
    float sy = Screen::height() > 0 ? screen.y / Screen::height() : 0;
    return {view.x + sx * view.w, view.y + sy * view.h, screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Rect view = worldViewRect();
    float sx = view.w > 0 ? (world.x - view.x) / view.w : 0;
    float sy = view.h > 0 ? (world.y - view.y) / view.h : 0;
    return {sx * Screen::width(), sy * Screen::height(), world.z};
}

}  // namespace engine
