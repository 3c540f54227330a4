#pragma once
// The parts and kind of a server-minted object GUID: bits 60-63 the object type, 48-59 the zone,
// 44-47 the server, 12-43 the time, 0-11 the increment; 0 names nothing. A type code of 15 (the
// count) names no kind.

#include "protocol/messages/gs_scene.h"

#include <concepts>
#include <cstdint>

namespace CorvaGame
{

class ShareObjectUtility
{
public:
    using EObjType = NetworkProtocol::EObjType;

    // ---- parts, of any integer taken as 64-bit unsigned ------------------------------------------
    template <std::integral T> static EObjType GUID_TYPE_PART(T value) { return TypeOf(U(value)); }
    template <std::integral T> static uint16_t GUID_ZONE_PART(T value)
    {
        return static_cast<uint16_t>((U(value) >> 48) & 0xFFF);
    }
    template <std::integral T> static uint8_t GUID_SVR_PART(T value)
    {
        return static_cast<uint8_t>((U(value) >> 44) & 0xF);
    }
    template <std::integral T> static uint32_t GUID_TIME_PART(T value)
    {
        return static_cast<uint32_t>((U(value) >> 12) & 0xFFFFFFFF);
    }
    template <std::integral T> static uint32_t GUID_INC_PART(T value)
    {
        return static_cast<uint32_t>(U(value) & 0xFFF);
    }

    // ---- kind tests ------------------------------------------------------------------------------
    template <std::integral T> static bool IS_PLAYER_GUID(T value)
    {
        return Is(U(value), EObjType::E_OBJ_PLAYER) || Is(U(value), EObjType::E_OBJ_DUMMY);
    }
    template <std::integral T> static bool IS_PET_GUID(T value) { return Is(U(value), EObjType::E_OBJ_PET); }
    template <std::integral T> static bool IS_MONSTER_GUID(T value)
    {
        return Is(U(value), EObjType::E_OBJ_MONSTER);
    }
    template <std::integral T> static bool IS_NPC_GUID(T value) { return Is(U(value), EObjType::E_OBJ_NPC); }
    template <std::integral T> static bool IS_GUARD_GUID(T value)
    {
        return Is(U(value), EObjType::E_OBJ_GUARD);
    }
    template <std::integral T> static bool IS_DUMMY_GUID(T value)
    {
        return Is(U(value), EObjType::E_OBJ_DUMMY);
    }
    // A guard is not a role here.
    template <std::integral T> static bool IS_ROLE_GUID(T value)
    {
        return IS_PLAYER_GUID(value) || IS_MONSTER_GUID(value) || IS_NPC_GUID(value) || IS_PET_GUID(value);
    }
    template <std::integral T> static bool IS_ITEM_GUID(T value)
    {
        return Is(U(value), EObjType::E_OBJ_ITEM);
    }
    // No test for 0: type 0 is not a map anyway.
    template <std::integral T> static bool IS_MAP_GUID(T value)
    {
        return TypeOf(U(value)) == EObjType::E_OBJ_MAP;
    }
    template <std::integral T> static bool IS_TEAM_GUID(T value)
    {
        return Is(U(value), EObjType::E_OBJ_TEAM);
    }
    template <std::integral T> static bool IS_GUILD_GUID(T value)
    {
        return Is(U(value), EObjType::E_OBJ_GUILD);
    }
    template <std::integral T> static bool IS_SCENEMAGIC_GUID(T value)
    {
        return Is(U(value), EObjType::E_OBJ_SCENEMAGIC);
    }
    // Holds only for a 32-bit integer 0; a 64-bit value never passes.
    template <std::integral T> static bool IS_SYSTEM_GUID(T value)
    {
        return std::same_as<T, int32_t> && value == 0;
    }

    // True for a type code the enumeration names (0 to 14).
    static bool IsKnownType(uint64_t guid) { return (guid >> 60) < static_cast<uint64_t>(kTypeCount); }

    // ---- fixed 64-bit forms ----------------------------------------------------------------------
    static EObjType GetGUIDType(uint64_t guid) { return GUID_TYPE_PART(guid); }
    // The GUID is the own role's; also true for 0 while there is no own role.
    static bool IsSelf(uint64_t guid);
    static bool IsPlayer(uint64_t guid) { return IS_PLAYER_GUID(guid); }
    static bool IsRobot(uint64_t guid) { return IS_DUMMY_GUID(guid); }
    static bool IsNpc(uint64_t guid) { return IS_NPC_GUID(guid); }
    static bool IsMonster(uint64_t guid) { return IS_MONSTER_GUID(guid); }
    static bool IsPet(uint64_t guid) { return IS_PET_GUID(guid); }
    static bool IsGuard(uint64_t guid) { return IS_GUARD_GUID(guid); }
    static bool IsRole(uint64_t guid) { return IS_ROLE_GUID(guid); }
    static bool IsMap(uint64_t guid) { return IS_MAP_GUID(guid); }
    static bool IsItem(uint64_t guid) { return IS_ITEM_GUID(guid); }

    ShareObjectUtility() = delete;

private:
    // E_OBJ_TYPE_NUM: the count of types, no kind.
    static constexpr int kTypeCount = 15;

    template <std::integral T> static uint64_t U(T value) { return static_cast<uint64_t>(value); }
    static EObjType TypeOf(uint64_t guid) { return static_cast<EObjType>(guid >> 60); }
    static bool Is(uint64_t guid, EObjType type) { return guid != 0 && TypeOf(guid) == type; }
};

} // namespace CorvaGame
