// Handles to scene objects and components. A handle reads as empty once its target is destroyed,
// so a reply or a timer that outlives a scene touches nothing.
#pragma once

#include <memory>

namespace hb {

// Base of everything a handle may point at: it carries the token whose expiry marks destruction.
class Lifetime {
  public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    bool alive() const { return static_cast<bool>(token_); }
    std::weak_ptr<const void> token() const { return token_; }

  protected:
    void endLife() { token_.reset(); }

  private:
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : ptr_(target) {
        if (target) token_ = target->token();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.get()) {}

    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<const void> token_;
};

}  // namespace hb
