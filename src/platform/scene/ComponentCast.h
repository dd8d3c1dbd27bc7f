#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "platform/scene/Component.h"

namespace platform {

namespace detail {

/// What one component class gives when cast to one target type.
struct CastEntry {
    const std::type_info* type = nullptr;  ///< the component's own class; null for an empty slot
    std::ptrdiff_t offset = 0;             ///< bytes from the Component part to the target part
    bool matches = false;
};

/// Slots per target type. A class may sit in either of two slots, so that two classes
/// met in turn (the components of one object, say) rarely keep evicting each other; a
/// miss only costs a real cast.
constexpr std::size_t CAST_SLOTS = 64;

inline std::uint64_t CastHash(const std::type_info* type) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type)) * 0x9E3779B97F4A7C15ull;
}
inline std::size_t CastSlot(std::uint64_t hash) {
    return static_cast<std::size_t>(hash >> 58) % CAST_SLOTS;
}
inline std::size_t CastSlotAlternative(std::uint64_t hash) {
    return static_cast<std::size_t>(hash >> 52) % CAST_SLOTS;
}

}  // namespace detail

/// Gives what `dynamic_cast<T*>(component)` gives, null included, for any
/// target: a component class, a base of one, or an interface a component
/// also derives from. Within one complete class the target part always lies
/// at the same offset from the Component part, so the first component of
/// each class pays for the real cast and the others read its offset from a
/// small table per target type (one per thread).
template <class T>
T* ComponentCast(Component* component) {
    if (!component) return nullptr;
    thread_local std::array<detail::CastEntry, detail::CAST_SLOTS> table{};
    const std::type_info* type = &typeid(*component);
    const std::uint64_t hash = detail::CastHash(type);
    detail::CastEntry* entry = &table[detail::CastSlot(hash)];
    if (entry->type != type) {
        detail::CastEntry* alternative = &table[detail::CastSlotAlternative(hash)];
        if (alternative->type != type) {
            T* cast = dynamic_cast<T*>(component);
            // A free second slot keeps the first slot's class; otherwise the first is taken.
            detail::CastEntry& slot = entry->type && !alternative->type ? *alternative : *entry;
            slot.type = type;
            slot.matches = cast != nullptr;
            slot.offset = cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component) : 0;
            return cast;
        }
        entry = alternative;
    }
    return entry->matches ? reinterpret_cast<T*>(reinterpret_cast<char*>(component) + entry->offset) : nullptr;
}

}  // namespace platform
