#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Object.h"

namespace platform {

/// A synchronous multicast callback.
///
/// Handlers run in the order they were added. Adding or removing handlers
/// while the event is being raised is safe: a handler removed during a raise
/// is not called afterwards, one added during a raise waits for the next.
/// A handler bound to an `Object` is never called after that object is
/// destroyed. Member handlers are removed by identity (object and method),
/// free handlers by the id that `Add` returned.
template <class... Args>
class Event {
public:
    using Id = std::uint64_t;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&& other) noexcept
        : entries_(std::exchange(other.entries_, std::make_shared<std::vector<Entry>>())), nextId_(other.nextId_) {}
    Event& operator=(Event&& other) noexcept {
        entries_ = std::exchange(other.entries_, std::make_shared<std::vector<Entry>>());
        nextId_ = other.nextId_;
        return *this;
    }
    ~Event() { *alive_ = false; }

    Id Add(std::function<void(Args...)> handler) { return AddEntry(std::move(handler), nullptr, nullptr, {}); }

    /// A handler that stops being called once `owner` is destroyed.
    Id Add(const Object& owner, std::function<void(Args...)> handler) {
        return AddEntry(std::move(handler), &owner, nullptr, owner.LifetimeToken());
    }

    template <class T>
    Id Add(T* target, void (T::*method)(Args...)) {
        std::shared_ptr<const Lifetime> lifetime;
        if constexpr (std::is_base_of_v<Object, T>) lifetime = target->LifetimeToken();
        return AddEntry([target, method](Args... args) { (target->*method)(args...); }, target, MethodKey(method), std::move(lifetime));
    }

    template <class T>
    void Remove(T* target, void (T::*method)(Args...)) {
        const auto key = MethodKey(method);
        for (auto& entry : *entries_)
            if (!entry.removed && entry.target == target && entry.method == key) {
                entry.removed = true;
                break;
            }
        Compact();
    }

    void Remove(Id id) {
        for (auto& entry : *entries_)
            if (entry.id == id) entry.removed = true;
        Compact();
    }

    /// Removes every handler bound to `target`, by member or by owner.
    void RemoveAll(const void* target) {
        for (auto& entry : *entries_)
            if (entry.target == target) entry.removed = true;
        Compact();
    }

    void Clear() {
        for (auto& entry : *entries_) entry.removed = true;
        Compact();
    }

    bool Empty() const {
        for (const auto& entry : *entries_)
            if (!entry.removed) return false;
        return true;
    }

    void Raise(Args... args) {
        // Locals keep the list and a liveness flag alive, so a handler may even
        // destroy the object that owns this event.
        auto entries = entries_;
        auto alive = alive_;
        const std::size_t count = entries->size();
        ++raising_;
        for (std::size_t i = 0; i < count && i < entries->size() && *alive; ++i) {
            if ((*entries)[i].removed) continue;
            if ((*entries)[i].lifetime && !(*entries)[i].lifetime->alive) continue;
            auto handler = (*entries)[i].handler;  // the entry may move if a handler adds another
            handler(args...);
        }
        if (!*alive) return;
        --raising_;
        Compact();
    }

    void operator()(Args... args) { Raise(args...); }

private:
    struct Entry {
        Id id;
        std::function<void(Args...)> handler;
        const void* target;
        const void* method;
        std::shared_ptr<const Lifetime> lifetime;
        bool removed = false;
    };

    template <class M>
    static const void* MethodKey(M method) {
        // A unique address per distinct method pointer value, so that identity compares cheaply.
        static std::vector<std::pair<M, std::unique_ptr<char>>> keys;
        for (auto& [known, key] : keys)
            if (known == method) return key.get();
        keys.emplace_back(method, std::make_unique<char>());
        return keys.back().second.get();
    }

    Id AddEntry(std::function<void(Args...)> handler, const void* target, const void* method, std::shared_ptr<const Lifetime> lifetime) {
        const Id id = ++nextId_;
        entries_->push_back(Entry{id, std::move(handler), target, method, std::move(lifetime)});
        return id;
    }

    void Compact() {
        if (raising_ > 0) return;
        std::erase_if(*entries_, [](const Entry& entry) { return entry.removed || (entry.lifetime && !entry.lifetime->alive); });
    }

    std::shared_ptr<std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Id nextId_ = 0;
    int raising_ = 0;
};

}  // namespace platform
