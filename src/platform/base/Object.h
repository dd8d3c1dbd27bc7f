#pragma once

#include <memory>
#include <string>

namespace platform {

/// Shared flag that outlives an object and tells whether it still exists.
/// Handles and event subscriptions hold it instead of the object itself.
struct Lifetime {
    bool alive = true;
};

/// Base of everything that can be destroyed while others still refer to it
/// (scene objects and components). Not copyable: identity matters.
class Object {
public:
    Object() : lifetime_(std::make_shared<Lifetime>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { lifetime_->alive = false; }

    const std::shared_ptr<const Lifetime>& LifetimeToken() const { return constLifetime_; }
    bool IsAlive() const { return lifetime_->alive; }

private:
    std::shared_ptr<Lifetime> lifetime_;
    std::shared_ptr<const Lifetime> constLifetime_ = lifetime_;
};

/// A reference that reads as empty once its target is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : target_(target), lifetime_(target ? target->LifetimeToken() : nullptr) {}
    Handle(T& target) : Handle(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.Get()) {}

    T* Get() const { return (lifetime_ && lifetime_->alive) ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Handle(); }

    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

private:
    T* target_ = nullptr;
    std::shared_ptr<const Lifetime> lifetime_;
};

}  // namespace platform
