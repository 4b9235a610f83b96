/*
 * Starts a value tween on the current TweenManager. The four typed overloads all end in one
 * template, which moves the getter and setter on and passes the end value and duration unchanged.
 */
#include "engine/tween/ValueTween.h"

#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

template <class T>
Tween ToOnCurrent(std::function<T()> get, std::function<void(T)> set, T end, double duration) {
    TweenManager* m = TweenManager::Current();
    // Without a current manager neither callback is ever called, and the caller gets a
    // default-made handle.
    return m ? m->To(std::move(get), std::move(set), end, duration) : Tween();
}

}  // namespace

Tween To(std::function<float()> get, std::function<void(float)> set, float end, double duration) {
    return ToOnCurrent<float>(std::move(get), std::move(set), end, duration);
}
Tween To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, double duration) {
    return ToOnCurrent<Vec2>(std::move(get), std::move(set), end, duration);
}
Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, double duration) {
    return ToOnCurrent<Vec3>(std::move(get), std::move(set), end, duration);
}
Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, double duration) {
    return ToOnCurrent<Color>(std::move(get), std::move(set), end, duration);
}

}  // namespace engine
