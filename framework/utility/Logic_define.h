#pragma once

#include <cstdint>

// The game's logic definitions shared by the client and the server. The attribute maps need only the
// id types; the named ids are added here where the game first names them.
namespace CorvaGame::Logic_define
{

// Ids of a role's 32-bit attributes, 0 (role_level) to 500 (role_attr_max).
enum class role_attr : std::int32_t;
// Ids of a role's 64-bit attributes, 0 (role_exp) to 19 (role_attr_ext_max).
enum class role_attr_ext : std::int32_t;

} // namespace CorvaGame::Logic_define
