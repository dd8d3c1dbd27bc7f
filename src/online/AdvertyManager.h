#pragma once

#include "core/VOQSingleton.h"

/// Front of the second in-game advertising network; activating its object chooses it.
class AdvertyManager : public VOQSingleton<AdvertyManager> {};
