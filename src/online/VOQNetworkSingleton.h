#pragma once

#include "core/VOQSingleton.h"

/// The base of the components that take the room client's reports: one instance per class,
/// registered by the first that is created and found in the loaded scenes when none is.
template <class T>
class VOQNetworkSingleton : public VOQSingleton<T> {
protected:
    VOQNetworkSingleton() = default;
};
