// Base of everything that lives in the scene (objects and components): it carries a liveness token so
// that weak references can tell, without dangling, that their target has been destroyed.
#pragma once

#include <memory>

namespace engine {

class Object {
  public:
    Object() = default;
    // A copy is a new object: it gets its own token, never the original's.
    Object(const Object&) : alive_(std::make_shared<char>(0)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    std::weak_ptr<char> aliveToken() const { return alive_; }

  private:
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

// A reference that reads as null once its target is destroyed.
template <class T>
class WeakRef {
  public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* target) : ptr_(target) {
        if (target) token_ = target->aliveToken();
    }

    T* get() const { return ptr_ && !token_.expired() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const WeakRef& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace engine
