#pragma once

#include "core/VOQSingleton.h"

/// Front of the first in-game advertising network; activating its object chooses it.
class AnzuManager : public VOQSingleton<AnzuManager> {};
