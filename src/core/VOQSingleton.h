#pragma once

#include "core/DontDestroy.h"
#include "core/DontDestroyObject.h"
#include "core/SceneObjectExtensions.h"
#include "core/util/ComponentHelpers.h"
#include "platform/base/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/World.h"

/// Base of the game's long-lived managers: one registered instance per manager type T,
/// reachable from anywhere through `T::Instance()`.
///
/// A manager registers itself in its creation step (overrides call this base); the first
/// registration wins, and a second copy keeps running unregistered. When nothing live is
/// registered, `Instance()` registers the first active T of the loaded scenes, or gives
/// null. The registration is a handle: it never keeps the object alive or destroys it,
/// and reads as unregistered once the object is destroyed. Main thread only.
template <class T>
class VOQSingleton : public platform::Component {
public:
    static T* Instance() {
        if (!instance_) {
            platform::World* world = platform::World::Current();
            SetInstance(world ? world->FindFirst<T>() : nullptr);
        }
        return instance_.Get();
    }

    /// Registers `value` unless a live instance is registered already.
    static void SetInstance(T* value) {
        if (instance_) return;
        instance_ = platform::Handle<T>(value);
    }

protected:
    VOQSingleton() = default;

    void OnCreate() override { SetInstance(VOQ::Util::Helpers::ComponentHelpers::CheckComponentExists<T>(this)); }

private:
    static inline platform::Handle<T> instance_;
};
