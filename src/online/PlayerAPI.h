#pragma once

#include "core/VOQSingleton.h"

/// The facade on the local player's car: it exists only while the player's car does, so
/// `Instance()` tells whether a race car is being driven. Its race work comes with the
/// race screens and the online work.
class PlayerAPI : public VOQSingleton<PlayerAPI> {};
