#pragma once
// What the object ids and attribute ids of game-server messages mean beyond their enumerations,
// which the descriptions declare with the messages that carry them.

#include "framework/utility/Logic_define.h"
#include "protocol/messages/gs_scene.h"

#include <cstdint>

namespace NetworkProtocol
{

constexpr EObjType ObjTypeOf(uint64_t guid)
{
    return static_cast<EObjType>(guid >> 60);
}

namespace Logic_define
{

// The role attribute ids live with the change-detecting attribute maps, which key on them.
using CorvaGame::Logic_define::role_attr;
using CorvaGame::Logic_define::role_attr_ext;

} // namespace Logic_define

} // namespace NetworkProtocol
