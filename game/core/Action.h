// Action<Args...>: a multicast callback list, the unit of the game's event bus.
//
// - Add appends a callback and returns its id (an empty callback is not added and gets 0); the same
//   callback added twice runs twice.
// - Remove(id) takes away exactly that occurrence. Remove(object, method) takes away one occurrence
//   of that (object, method) pair, the most recently added, as delegate removal does.
// - Raise calls the callbacks synchronously, in the order they were added. It is re-entrant: a
//   callback may raise this or another action, which runs to completion first.
// - Changing the list during a raise is safe: callbacks added meanwhile wait for the next raise;
//   callbacks removed meanwhile are not called (their owner may be gone). Removed entries are only
//   marked during a raise and swept when the outermost raise ends.
// Main thread only.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <typeinfo>
#include <utility>

namespace game {

using ActionListenerId = uint64_t;  // 0 is never handed out

template <class... Args>
class Action {
  public:
    using Callback = std::function<void(Args...)>;

    Action() = default;
    // Listeners hold ids into this list; a copy would leave them pointing at the wrong one.
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    ActionListenerId Add(Callback callback) { return Append(std::move(callback), MethodKey{}); }

    template <class T>
    ActionListenerId Add(T* object, void (T::*method)(Args...)) {
        return Append([object, method](Args... args) { (object->*method)(args...); },
                      MethodKey::Of(object, method));
    }

    bool Remove(ActionListenerId id) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [id](const Entry& e) { return e.id == id && !e.removed; });
        return it != entries_.end() && Drop(it);
    }

    template <class T>
    bool Remove(T* object, void (T::*method)(Args...)) {
        const MethodKey key = MethodKey::Of(object, method);
        auto it = std::find_if(entries_.rbegin(), entries_.rend(),
                               [&key](const Entry& e) { return !e.removed && e.key == key; });
        return it != entries_.rend() && Drop(std::prev(it.base()));
    }

    void Raise(Args... args) {
        RaiseScope scope(*this);
        // Entries appended during the raise sit past `count`; a deque keeps the ones before in place.
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            if (!entries_[i].removed) entries_[i].callback(args...);
        }
    }
    void operator()(Args... args) { Raise(args...); }

    size_t Count() const {
        return static_cast<size_t>(
            std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
    }
    bool HasListeners() const { return Count() > 0; }

  private:
    // Identifies an (object, method) pair without keeping the method's type.
    struct MethodKey {
        const void* object = nullptr;
        const std::type_info* type = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> method{};

        template <class T, class M>
        static MethodKey Of(T* object, M method) {
            static_assert(sizeof(M) <= sizeof(MethodKey::method), "member pointer larger than expected");
            MethodKey key;
            key.object = object;
            key.type = &typeid(M);
            std::memcpy(key.method.data(), &method, sizeof(M));
            return key;
        }
        bool operator==(const MethodKey& other) const {
            return object != nullptr && object == other.object && *type == *other.type &&
                   method == other.method;
        }
    };

    struct Entry {
        ActionListenerId id;
        MethodKey key;
        Callback callback;
        bool removed = false;
    };

    class RaiseScope {
      public:
        explicit RaiseScope(Action& action) : action_(action) { ++action_.raiseDepth_; }
        ~RaiseScope() {
            if (--action_.raiseDepth_ == 0 && action_.hasRemoved_) action_.Sweep();
        }

      private:
        Action& action_;
    };

    ActionListenerId Append(Callback callback, MethodKey key) {
        if (!callback) return 0;
        const ActionListenerId id = ++lastId_;
        entries_.push_back(Entry{id, key, std::move(callback)});
        return id;
    }

    bool Drop(typename std::deque<Entry>::iterator it) {
        if (raiseDepth_ > 0) {
            it->removed = true;
            hasRemoved_ = true;
        } else {
            entries_.erase(it);
        }
        return true;
    }

    void Sweep() {
        entries_.erase(
            std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
            entries_.end());
        hasRemoved_ = false;
    }

    std::deque<Entry> entries_;
    ActionListenerId lastId_ = 0;
    int raiseDepth_ = 0;
    bool hasRemoved_ = false;
};

}  // namespace game
