#pragma once
// What the role manager reads out of an object's custom notices: the effect list text ("1,value,key"
// entries separated by ";"), the posture animation text and the pasture count-down; and the answers of
// the managers built on the roles (pets' and guards' effect nodes, the team's size).

#include "game/role/base/RoleDataRecords.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace NetworkProtocol
{
class PlayerAppearNtf;
class RoleAttrExtNtf;
class RoleAttrNtf;
} // namespace NetworkProtocol

namespace CorvaGame
{

// Effect key -> value in the order the keys first came; a later entry of a key replaces its value.
using RoleEffectTable = std::vector<std::pair<int64_t, int>>;

struct RoleEffectList
{
    RoleEffectTable table;
    // The own role's archive text: "key,value" per accepted entry, ";" before each that is not the
    // notice's first entry.
    std::string archive;
    // All entries of the notice, empty and skipped ones included.
    std::vector<std::string> entries;
};

// False on a format error (a first field, or an accepted entry's second field, that is not an integer):
// the notice is dropped whole.
bool ReadRoleEffectList(const std::string& info, RoleEffectList& out);

// The three fields of a lone entry (int, int, int64) when they all parse.
struct RoleEffectEntry
{
    int32_t on = 0;
    int32_t value = 0;
    int64_t key = 0;
    // The third field as it was sent: it names the effect, the number only goes into its parameter.
    std::string keyText;
};
std::optional<RoleEffectEntry> ReadLoneEffectEntry(const RoleEffectList& list);

// "movement[,direction]": each -1 when absent or not an integer.
std::pair<int32_t, int32_t> ReadPostureAnimation(const std::string& info);

// "<owner>_<seconds left>"; a count that leaves 64 bits gives "00:00:00" in its place.
std::string PastureCountDownText(const PasturePetInfo& info, int64_t nowSeconds);
// Whole seconds since 1970-01-01 UTC on the engine's wall clock.
int64_t UtcSecondsNow();

struct RoleCustomHooks
{
    // PetDataManager.GetEffectMountNodeByModelId and GuardDataManager.GetGuardEffectNodePath: the node
    // of a shape's model that carries its effects; empty without the managers.
    std::function<std::string(int32_t shape)> GetPetEffectMountNode;
    std::function<std::string(int32_t shape)> GetGuardEffectNodePath;
    // TeamDataManager.GetTeamRoleCount; the team stand-in's member count without one.
    std::function<int()> GetTeamRoleCount;
    // ItemDataManager.OnRecv_RoleAttrNtf: the own role's new attributes are stored (the bag sizes).
    std::function<void()> OnSelfRoleAttrNtf;
    // ItemDataManager.OnRecv_PlayerAppearNtf: the own appearance's container capacities.
    std::function<void(const NetworkProtocol::PlayerAppearNtf&)> OnSelfPlayerAppearNtf;
    // GuardDataManager.RecvGuardAttr: a guard's new attributes, whether or not a scene role shows it.
    std::function<void(const NetworkProtocol::RoleAttrNtf&)> OnGuardAttrNtf;
    // PetDataManager.RecvPetAttr and RecvPetAttrExt: a pet-kind GUID's attributes; the manager keeps
    // only those of pets it knows.
    std::function<void(uint64_t guid, const NetworkProtocol::RoleAttrNtf&)> RecvPetAttr;
    std::function<void(uint64_t guid, const NetworkProtocol::RoleAttrExtNtf&)> RecvPetAttrExt;
    // PetDataManager.OnRecv_PetDisappearNtf: a pet-kind object left the scene (its role already gone).
    std::function<void(uint64_t guid)> OnRecv_PetDisappearNtf;
    // QuestDataManager.OnInitNpcState: an NPC came into view; its quest mark is shown again.
    std::function<void(uint64_t guid, uint16_t templateId)> OnInitNpcState;

    std::string PetEffectMountNode(int32_t shape) const
    {
        return GetPetEffectMountNode ? GetPetEffectMountNode(shape) : std::string();
    }
    std::string GuardEffectNodePath(int32_t shape) const
    {
        return GetGuardEffectNodePath ? GetGuardEffectNodePath(shape) : std::string();
    }
    int TeamRoleCount() const;

    // Class-wide; reset with the class-wide state.
    static RoleCustomHooks& Current();
};

} // namespace CorvaGame
