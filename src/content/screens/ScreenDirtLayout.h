#pragma once

struct ShellContext;

/// The visor's splats: their pictures and the splat the registry pools on the screen-dirt
/// canvas.
void BuildScreenDirt(ShellContext& shell);
