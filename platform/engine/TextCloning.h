#pragma once

namespace Platform::Engine
{

// Whitelists the text component for Instantiate, with what it shows and how (text, font, material,
// colour, raycast flag and every generation setting), registering it and the font, material and colour
// types in the type registry when nobody did. A copy shares the original's font and material. Idempotent;
// any thread.
void AllowTextCloning();

} // namespace Platform::Engine
