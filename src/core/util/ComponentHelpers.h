#pragma once

// Wiring checks for components: each fetches what a component was wired to, or tests
// a reference it was given, and throws std::runtime_error naming the missing type.
// `behaviour` is the component doing the check; its own scene object is searched.

#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/util/TypeName.h"
#include "platform/base/Format.h"
#include "platform/base/Object.h"
#include "platform/scene/SceneObject.h"

namespace VOQ::Util::Helpers {

class ComponentHelpers {
public:
    /// This object's own component of type T.
    template <class T>
    static T* CheckComponentExists(const platform::Component* behaviour) {
        T* found = behaviour->Owner().template GetComponent<T>();
        Require<T>(found != nullptr, "Component of type '{0}' is missing");
        return found;
    }
    /// Fills `variable` from this object when it is empty; a reference already set is kept
    /// without looking at the object.
    template <class T>
    static void CheckComponentExists(const platform::Component* behaviour, T*& variable) {
        if (variable == nullptr) variable = behaviour->Owner().template GetComponent<T>();
        Require<T>(variable != nullptr, "Component of type '{0}' is missing");
    }
    template <class T>
    static void CheckComponentExists(const platform::Component* behaviour, platform::Handle<T>& variable) {
        if (!variable) variable = behaviour->Owner().template GetComponent<T>();
        Require<T>(static_cast<bool>(variable), "Component of type '{0}' is missing");
    }

    /// The first component of type T on this object or below it (active objects only).
    template <class T>
    static T* CheckChildComponentExists(const platform::Component* behaviour) {
        T* found = behaviour->Owner().template GetComponentInChildren<T>();
        Require<T>(found != nullptr, "Child component of type '{0}' is missing");
        return found;
    }
    template <class T>
    static void CheckChildComponentExists(const platform::Component* behaviour, T*& variable) {
        if (variable == nullptr) variable = behaviour->Owner().template GetComponentInChildren<T>();
        Require<T>(variable != nullptr, "Child component of type '{0}' is missing");
    }
    template <class T>
    static void CheckChildComponentExists(const platform::Component* behaviour, platform::Handle<T>& variable) {
        if (!variable) variable = behaviour->Owner().template GetComponentInChildren<T>();
        Require<T>(static_cast<bool>(variable), "Child component of type '{0}' is missing");
    }

    /// Every component of type T on this object and below it; at least one.
    template <class T>
    static std::vector<T*> CheckChildComponentsExist(const platform::Component* behaviour) {
        std::vector<T*> found = behaviour->Owner().template GetComponentsInChildren<T>();
        Require<T>(!found.empty(), "Child components of type '{0}' are missing");
        return found;
    }

    template <class T>
    static void CheckReferenceSet([[maybe_unused]] const platform::Component* behaviour, const T* reference) {
        Require<T>(reference != nullptr, "Reference of type '{0}' is missing");
    }
    template <class T>
    static void CheckReferenceSet([[maybe_unused]] const platform::Component* behaviour, const platform::Handle<T>& reference) {
        Require<T>(static_cast<bool>(reference), "Reference of type '{0}' is missing");
    }

    /// The array must exist and hold at least one element; an empty one fails like a missing one.
    /// The message names the element type (the pointee for arrays of pointers or handles).
    template <class T>
    static void CheckArrayReferenceSet([[maybe_unused]] const platform::Component* behaviour, const std::vector<T>* arrayReference) {
        Require<ElementOf<T>>(arrayReference != nullptr && !arrayReference->empty(), ARRAY_MISSING);
    }
    template <class T>
    static void CheckArrayReferenceSet(const platform::Component* behaviour, const std::vector<T>& arrayReference) {
        CheckArrayReferenceSet(behaviour, &arrayReference);
    }

private:
    static constexpr std::string_view ARRAY_MISSING = "Array reference of type '{0}' is missing or requires at least one reference";

    template <class T>
    struct Element {
        using Type = std::remove_cv_t<std::remove_pointer_t<T>>;
    };
    template <class T>
    struct Element<platform::Handle<T>> {
        using Type = T;
    };
    template <class T>
    using ElementOf = typename Element<T>::Type;

    template <class T>
    static void Require(bool present, std::string_view message) {
        if (!present) throw std::runtime_error(platform::Format(message, TypeName<T>()));
    }
};

}  // namespace VOQ::Util::Helpers
