#include "content/screens/ScreenLayouts.h"

// Laid out with the screen itself.
void BuildCarSelectionScreen(ShellContext&) {}
