#pragma once
// The colour text of tables and scripts: white when empty, "r,g,b" or "r,g,b,a" as bytes over 255
// (alpha 1 when left out), and any other text through the colour serializer's comma-list reader.

#include <string_view>

#include "platform/engine/math/Color.h"

namespace CorvaFramework::ColorListText
{

// Throws std::invalid_argument when a part of the three- or four-part form is not a number.
Platform::Engine::Color Parse(std::string_view text);

} // namespace CorvaFramework::ColorListText
