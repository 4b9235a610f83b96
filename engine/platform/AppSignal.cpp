/*
 * Hands out increasing ids from 1 and sends a bool to the listeners in the order they were added.
 */
#include "engine/platform/AppSignal.h"

#include <algorithm>

namespace engine {

AppListenerId AppSignal::Add(Callback callback) {
    const AppListenerId id = nextId_++;
    listeners_.push_back({id, std::move(callback)});
    return id;
}

void AppSignal::Remove(AppListenerId id) {
    std::erase_if(listeners_, [id](const Listener& listener) { return listener.id == id; });
}

void AppSignal::Notify(bool value) {
    // Ids are copied first because a callback that adds or removes a listener can reallocate or
    // shift the vector, which would invalidate an iterator held across the call.
    std::vector<AppListenerId> ids;
    ids.reserve(listeners_.size());
    for (const Listener& listener : listeners_) ids.push_back(listener.id);
    for (AppListenerId id : ids) {
        auto it = std::find_if(listeners_.begin(), listeners_.end(),
                               [id](const Listener& listener) { return listener.id == id; });
        if (it == listeners_.end()) continue;
        // A copy, because the listener may remove itself and free the stored one mid-call.
        Callback callback = it->callback;
        if (callback) callback(value);
    }
}

}  // namespace engine
