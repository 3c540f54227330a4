/*
 * Turns path strings, comma-separated KEY:value texts, into walks, patrols, shop visits or opened
 * windows, and measures how far away their goals lie. Acting and measuring parse a string with the
 * same helper and test its main keys in the same order, so a new key usually has to be handled in
 * both. Teleport requests also leave from here; the answer is stored, and its follow-up walk
 * starts at once or after the role has entered the new scene. Rows from strings, tables and
 * answers pass through a map-dependent flip before the controller gets them. The walking helpers
 * dereference parts of the role unchecked, so the guards have to run first.
 */
#include "game/quest/QuestDataManager.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "framework/text/LogText.h"
#include "game/app/FeatureSupport.h"
#include "game/app/Managers.h"
#include "game/growth/EnhanceDataManager.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/role/base/IRoleRegistry.h"
#include "game/role/core/FightState.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleController.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RolePathfinding.h"
#include "game/world/GameSceneManager.h"
#include "game/world/SceneTool.h"
#include "game/world/scene/GameScene.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/items.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"
#include "tables/skills.h"
#include "tables/world.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using CorvaFramework::Tile;
using Platform::Runtime::Boxed;

namespace
{

// Marks a path without a measurable goal. It is smaller than every real distance, so a comparison
// with an upper limit has to exclude it explicitly.
constexpr int32_t NoTarget = -1;
// The largest int32_t, standing for a goal on another map. It compares as farther than any
// distance on the current map because Clamp32 stops one below it.
constexpr int32_t OtherMap = 2147483647;
// Coordinates of a path string outside this range name no tile of any map.
constexpr int32_t MaxCoordinate = 0xFFFF;
// These values travel in the teleport request and come back in the answer, where they select the
// follow-up, so they must match what the server uses.
constexpr uint8_t kTransferToSchool = 1;
constexpr uint8_t kTransferToFlag = 4;
constexpr uint8_t kTransferToQuest = 5;

// Splits a path string once and answers lookups by key. "MAPID:3,X:10" yields MAPID=3 and X=10.
// Has tells a missing key from a present one, which Num cannot, since both a missing key and the
// text "0" read as 0.
class PathPairs
{
public:
    explicit PathPairs(const std::string& path)
    {
        std::size_t start = 0;
        // The bound includes path.size() so that the last piece is handled too: without a further
        // comma, end becomes path.size() and start then moves one past it, which ends the loop.
        while (start <= path.size())
        {
            std::size_t end = path.find(',', start);
            if (end == std::string::npos)
            {
                end = path.size();
            }
            const std::string pair = path.substr(start, end - start);
            const std::size_t colon = pair.find(':');
            // Only pieces with exactly one colon count. "X:10" is kept, while "X" and "X:1:2" are
            // dropped without a message.
            if (colon != std::string::npos && pair.find(':', colon + 1) == std::string::npos)
            {
                // A repeated key overwrites the earlier one, so "X:1,X:2" leaves X=2.
                m_Pairs[pair.substr(0, colon)] = pair.substr(colon + 1);
            }
            start = end + 1;
        }
    }
    bool Empty() const { return m_Pairs.empty(); }
    bool Has(const std::string& key) const { return m_Pairs.count(key) != 0; }
    std::string Text(const std::string& key) const
    {
        const auto it = m_Pairs.find(key);
        return it != m_Pairs.end() ? it->second : std::string();
    }
    // Unreadable reads 0.
    int32_t Num(const std::string& key) const
    {
        int32_t value = 0;
        return Platform::Runtime::TryParse(Text(key), value) ? value : 0;
    }
    // The value from its third character ("T=" or "M=" comes first).
    std::string Flag(const std::string& key) const
    {
        const std::string text = Text(key);
        // "T=1" gives "1". A text of two characters or fewer gives an empty string, which keeps
        // substr within its range and matches no flag value.
        return text.size() > 2 ? text.substr(2) : std::string();
    }

private:
    std::unordered_map<std::string, std::string> m_Pairs;
};

Role* Self()
{
    return IRoleRegistry::Find(IRoleRegistry::CurrentSelfID());
}

bool InRange(int32_t value)
{
    return value >= 0 && value <= MaxCoordinate;
}

// Stops at the first value outside the range, logs that one and refuses the whole set. Besides
// rejecting impossible tiles, the bound keeps the patrol arithmetic small: with 65535 as the
// largest radius, 2 * r is at most 131070.
bool CoordinatesFit(std::initializer_list<int32_t> values)
{
    for (int32_t value : values)
    {
        if (!InRange(value))
        {
            static CorvaFramework::ReceivedValueLine s_offMap;
            s_offMap.Error("Quest path: coordinate {0} is off every map; ignored", value);
            return false;
        }
    }
    return true;
}

// Gives 0 when there is no scene manager, so a caller cannot tell that case from a map id of 0.
uint16_t CurrentMap()
{
    GameSceneManager* scene = Managers::Scene();
    return scene != nullptr ? static_cast<uint16_t>(scene->MapID()) : 0;
}

int32_t Flip(int32_t v, uint16_t map)
{
    return SceneTool::ChangeLogicPosZ(v, map);
}

void Bubble(const std::string& text)
{
    GameGeneralScriptUtility::SendNotify(NOTIFY::ShowMessageBubble, std::vector<Boxed>{Boxed(text)});
}

// A window named by a server text opens only when the window tables list its script, as the window
// loader finds it ("<name>.lua" in the script correspondence table).
bool IsListedWindow(const std::string& name)
{
    if (name.empty())
    {
        return false;
    }
    const bool hasExtension = name.size() > 4 && name.compare(name.size() - 4, 4, ".lua") == 0;
    // "Bag" is looked up as "Bag.lua", and "Bag.lua" as it stands. The added extension serves the
    // lookup only; the caller still sends the name in its original form.
    return ::LuaFileCorrespondenceDataPool::Instance().Get(hasExtension ? name : name + ".lua") != nullptr;
}

void SendOpenWnd(const std::string& name, const std::string& parameter)
{
    GameGeneralScriptUtility::SendNotify(NOTIFY::OpenWnd, std::vector<Boxed>{Boxed(name), Boxed(parameter)});
}

// The entry for window names taken from a path string. Names written in the code go straight to
// SendOpenWnd and skip the table check.
void OpenServerNamedWnd(const std::string& name, const std::string& parameter)
{
    if (!IsListedWindow(name))
    {
        static CorvaFramework::ReceivedValueLine s_unlisted;
        s_unlisted.Error("Quest path: the window \"{0}\" is not in the window tables; nothing opened",
                         CorvaFramework::LogSafeText(name));
        return;
    }
    SendOpenWnd(name, parameter);
}

// Also false during a fight, so callers refuse to move then without a separate test.
bool SceneRunning()
{
    GameSceneManager* scene = Managers::Scene();
    return scene != nullptr && scene->IsSceneRunning() && !FightState::IsFighting();
}

// The movement guard: the scene runs, no fight, no auto-play (which is told).
bool MayMove(const Role* self)
{
    // The scene and fight test comes first, so the auto-play bubble shows only when nothing else
    // blocks the move. A null role passes this guard; callers that dereference the role need
    // CanMove or a test of their own.
    if (!SceneRunning())
    {
        return false;
    }
    if (self != nullptr && self->Data() != nullptr && self->Data()->IsAutoGame())
    {
        Bubble("正在辅助中，无法自由移动");
        return false;
    }
    return true;
}

// Establishes the preconditions of WalksAlone, WalkTo and Arrive, which dereference the data, the
// controller and the pathfinding without checks. The model is not covered and has to be tested
// separately.
bool CanMove(const Role* self)
{
    return self != nullptr && self->Data() != nullptr && self->Controller() != nullptr &&
           self->Pathfinding() != nullptr && self->Data()->IsMoveAble();
}

// Alone, the valid leader, or away from the party for a while.
bool WalksAlone(const Role& self)
{
    const RoleData& data = *self.Data();
    return !data.IsHasTeam() || data.IsValidTeamLeader() || data.IsTempLeaveTeam();
}

// Accepts a null role, so callers can pass the result of Self() directly.
void StopWalk(Role* self)
{
    if (self != nullptr && self->Pathfinding() != nullptr)
    {
        self->Pathfinding()->StopMove(false);
    }
}

// Takes z as the controller's row. A row from a path string or a table has to go through Flip for
// the target map first.
void WalkTo(Role& self, uint16_t map, int32_t x, int32_t z)
{
    self.Controller()->StartAutoMove(map, Tile{x, z}, true, true);
}

// Each caller here starts its walk before setting the end action. The parameter is stored in
// std::any as uint16_t, so whoever reads it must cast to exactly that type.
void Arrive(Role& self, MoveEndAction action, uint16_t parameter, eDirection8 facing)
{
    self.Pathfinding()->SetMoveEndActon(action, std::vector<std::any>{std::any(parameter)}, facing);
}

// The row flip of the current map in 64 bits: it is a + b * v with b = 1 or -1, so a row from a server
// text far outside the map cannot overflow it.
int64_t FlipCurrent(int64_t v)
{
    // Two sample calls recover the line: if row 0 flips to 199 and row 1 to 198, then a = 199 and
    // b = -1, so v = 50 gives 199 - 50 = 149.
    const int64_t a = Flip(0, 0);
    return a + (int64_t{Flip(1, 0)} - a) * v;
}

// The larger of the two axis differences, so a diagonal step counts as one tile: 3 columns and 7
// rows apart give 7. It needs a model, and y must be an unflipped row of the current map.
int64_t TileDistance(const Role& self, int64_t x, int64_t y)
{
    const int64_t dx = std::llabs(int64_t{self.Model()->LogicPosX()} - x);
    const int64_t dz = std::llabs(int64_t{self.Model()->LogicPosZ()} - FlipCurrent(y));
    return std::max(dx, dz);
}

int32_t Clamp32(int64_t distance)
{
    // Two int32_t coordinates can lie further apart than int32_t can hold, so the 64-bit distance
    // is cut to 2147483646 before the cast. That also keeps it distinct from OtherMap.
    return static_cast<int32_t>(std::min<int64_t>(distance, OtherMap - 1));
}

// A nonzero Map means the coordinates are the goal; Map 0 means the goal is reached through NPC
// instead. Found separates a row full of zeros from no row at all.
struct SalePlace
{
    uint16_t Map = 0;
    int32_t X = 0;
    int32_t Y = 0;
    uint16_t NPC = 0;
    bool Found = false;
};

// Which table says where a goal is sold: a link's item goal may be a pet, so it falls back to the pet
// row; a transfer answer names the kind itself.
enum class SaleRows
{
    ItemThenPet,
    ItemOnly,
    PetOnly,
};

SalePlace FindSalePlace(uint16_t id, SaleRows rows)
{
    SalePlace place;
    // Generic because item and pet rows are different types that share these four field names.
    const auto fill = [&](const auto& row)
    {
        place.Map = row->Map;
        place.X = row->X;
        place.Y = row->Y;
        place.NPC = row->NPC;
        place.Found = true;
    };
    if (rows != SaleRows::PetOnly)
    {
        // An existing item row ends the search even if its Map is 0, so a pet with the same id is
        // looked at only when no such item exists.
        if (const auto row = itemDataPool::Instance().Get(id))
        {
            fill(row);
            return place;
        }
    }
    if (rows != SaleRows::ItemOnly)
    {
        if (const auto pet = petDataPool::Instance().GetOnce(id))
        {
            fill(pet);
        }
    }
    return place;
}

void LogSaleError(uint16_t map, uint16_t npc)
{
    CDebug::LogError("[任务错误]此任务信息异常，目标地图：" + std::to_string(map) + ",目标NPC：" +
                     std::to_string(npc));
}

// Takes the first role found for the template id, or null when there is no role manager or no
// match.
Role* FindNpcRole(uint16_t npc)
{
    RoleManager* roles = Managers::Role();
    RoleManager::RoleList found;
    if (roles == nullptr || !roles->FindRole(eRoleType::Npc, npc, found, true) || found.empty())
    {
        return nullptr;
    }
    return found.front();
}

// The distance to an NPC placed by the placement table, or none without its row and map.
std::optional<int32_t> PlacedNpcDistance(const Role& self, uint16_t npc)
{
    const auto gen = npc_genDataPool::Instance().Get(npc);
    if (gen == nullptr)
    {
        return std::nullopt;
    }
    const auto map = mapDataPool::Instance().GetMapByKeyName(gen->MapKeyName);
    if (map == nullptr)
    {
        return std::nullopt;
    }
    // Compared before measuring, because the flip in TileDistance is valid for the current map
    // only.
    if (map->Id != CurrentMap())
    {
        return OtherMap;
    }
    return Clamp32(TileDistance(self, gen->X, gen->Y));
}

} // namespace

// ---- acting on a path string -----------------------------------------------------------------------

void QuestDataManager::OnParsePathFinding(const std::string& path)
{
    // Refusals for auto-play and for party members who may not walk by themselves are shown to the
    // player; the other early returns are silent. WalksAlone has to stay behind CanMove, which
    // proves that the role data exists.
    Role* self = Self();
    if (self == nullptr || path.empty() || !SceneRunning())
    {
        return;
    }
    if (self->Data() != nullptr && self->Data()->IsAutoGame())
    {
        Bubble("正在辅助中，无法自由移动");
        return;
    }
    if (!CanMove(self))
    {
        return;
    }
    if (!WalksAlone(*self))
    {
        Bubble("您不是队长，无法进行该操作");
        return;
    }
    const PathPairs pairs(path);
    if (pairs.Empty())
    {
        return;
    }
    // Placed after parsing, so a string without a usable pair leaves a running walk alone. From
    // here on the old walk is gone, even if the string only opens a window or is rejected further
    // down.
    StopWalk(self);
    const bool interrupt = pairs.Has("AUTOMOVE_INTERRUPT") && pairs.Flag("AUTOMOVE_INTERRUPT") == "1";
    if (pairs.Has("UIWndName"))
    {
        // "UIIndex:2" sends "UIindex:2"; a missing or unreadable index sends "UIindex:0".
        OpenServerNamedWnd(pairs.Text("UIWndName"), "UIindex:" + std::to_string(pairs.Num("UIIndex")));
        return;
    }
    if (pairs.Has("ITEMID"))
    {
        const int32_t id = pairs.Num("ITEMID");
        const int32_t act = pairs.Num("ACTTYPE");
        if (act == 2)
        {
            if (pairs.Has("QUESTID"))
            {
                SendOpenWnd("OneKeyPurchaseUI", std::to_string(id) + "-1|1");
            }
            return;
        }
        if (act == 1)
        {
            // Set before the open message is sent, so the id is already in place when the window
            // reacts to it.
            EnhanceDataManager::Instance().SetEnhanceDefaultFirstId(static_cast<uint16_t>(id));
            SendOpenWnd("EnhanceUI", "UIindex:3");
            return;
        }
        const uint16_t goal = static_cast<uint16_t>(id);
        const SalePlace place = FindSalePlace(goal, SaleRows::ItemThenPet);
        // A row with a map must also name an NPC, otherwise it is logged as broken table data and
        // no walk starts. A row without a map is still usable if its NPC exists, and then the
        // controller is given the NPC id alone.
        if (place.Map != 0)
        {
            if (place.NPC == 0)
            {
                LogSaleError(place.Map, place.NPC);
                return;
            }
            WalkTo(*self, place.Map, place.X, Flip(place.Y, place.Map));
            Arrive(*self, MoveEndAction::OpenShop, goal, eDirection8::Max);
        }
        else if (place.Found && npcDataPool::Instance().Get(place.NPC) != nullptr)
        {
            self->Controller()->StartAutoMove(place.NPC);
            Arrive(*self, MoveEndAction::OpenShop, goal, eDirection8::None);
        }
        else
        {
            LogSaleError(0, place.NPC);
        }
        return;
    }
    // An NPC id alone is enough for the controller. Together with MAPID it only names whom to
    // select on arrival, which is handled below.
    if (pairs.Has("NPCID") && !pairs.Has("MAPID"))
    {
        self->Controller()->StartAutoMove(static_cast<uint16_t>(pairs.Num("NPCID")));
        return;
    }
    if (!pairs.Has("MAPID"))
    {
        return;
    }
    const uint16_t map = static_cast<uint16_t>(pairs.Num("MAPID"));
    if (pairs.Has("X"))
    {
        const int32_t x = pairs.Num("X");
        const uint16_t npc = static_cast<uint16_t>(pairs.Num("NPCID"));
        const uint32_t quest = static_cast<uint32_t>(pairs.Num("TASKID"));
        if (!pairs.Has("Y") || mapDataPool::Instance().Get(map) == nullptr)
        {
            return;
        }
        const int32_t y = pairs.Num("Y");
        if (pairs.Has("AUTOMOVE_TYPE") && pairs.Has("R"))
        {
            const int32_t r = pairs.Num("R");
            if (pairs.Flag("AUTOMOVE_TYPE") != "1" || !CoordinatesFit({x, y, r}))
            {
                return;
            }
            const int32_t z = Flip(y, map);
            const uint32_t track = interrupt ? GetQuestTrackID(quest) : 0;
            // The patrol area is a square given by its corner and size: x = 100, z = 50 and r = 5
            // start at (95, 45) with 10 by 10. The row is flipped before r is subtracted, so the
            // corner lies in the controller's rows. Quest and track are passed on only if the path
            // sets the interrupt flag, otherwise both are 0.
            self->Controller()->StartAutoPatrol(map, x - r, z - r, 2 * r, 2 * r,
                                                interrupt ? static_cast<int>(quest) : 0,
                                                static_cast<int>(track));
            return;
        }
        if (!CoordinatesFit({x, y}))
        {
            return;
        }
        if (Role* target = FindNpcRole(npc); target != nullptr && target->Model() != nullptr)
        {
            const eDirection8 facing = target->Model()->CurrentDirection();
            int32_t fx = 0;
            int32_t fy = 0;
            // Worked out from the unflipped row, and the result is flipped afterwards; the
            // forbidden test and the walk both need the flipped one.
            SceneTool::GetFrontPos(x, y, static_cast<int32_t>(facing), fx, fy);
            int32_t fz = Flip(fy, map);
            GameSceneManager* scene = Managers::Scene();
            if (scene == nullptr || scene->Scene() == nullptr || scene->Scene()->IsForbid(fx, fz))
            {
                // When the tile in front of the NPC is forbidden or cannot be checked, the walk
                // goes to the coordinates of the path itself.
                fx = x;
                fz = Flip(y, map);
            }
            WalkTo(*self, map, fx, fz);
            Arrive(*self, MoveEndAction::SelectNpc, npc, SceneTool::GetFrontDir(facing));
        }
        else
        {
            WalkTo(*self, map, x, Flip(y, map));
            Arrive(*self, MoveEndAction::SelectNpc, npc, eDirection8::None);
        }
        return;
    }
    // All four rectangle keys and a known map are required before a walk starts; its goal is the
    // LEFT/TOP corner.
    if (!pairs.Has("LEFT") || !pairs.Has("TOP") || !pairs.Has("WIDTH") || !pairs.Has("HEIGHT") ||
        mapDataPool::Instance().Get(map) == nullptr)
    {
        return;
    }
    const int32_t left = pairs.Num("LEFT");
    const int32_t top = pairs.Num("TOP");
    if (CoordinatesFit({left, top}))
    {
        WalkTo(*self, map, left, Flip(top, map));
    }
}

int32_t QuestDataManager::OnCalculatePathFindingTargetDistanceStr(const std::string& path)
{
    // Returns 0 for goals that need no walk, NoTarget for unusable paths, OtherMap for goals on
    // another map and otherwise the distance in tiles. It moves nothing, though broken sale data
    // is still logged.
    Role* self = Self();
    if (self == nullptr || self->Model() == nullptr || path.empty())
    {
        return NoTarget;
    }
    const PathPairs pairs(path);
    if (pairs.Empty())
    {
        return NoTarget;
    }
    if (pairs.Has("UIWndName"))
    {
        return 0;
    }
    const uint16_t current = CurrentMap();
    if (pairs.Has("ITEMID"))
    {
        const int32_t act = pairs.Num("ACTTYPE");
        if (act == 1 || act == 2)
        {
            return 0;
        }
        const SalePlace place =
            FindSalePlace(static_cast<uint16_t>(pairs.Num("ITEMID")), SaleRows::ItemThenPet);
        if (place.Map != 0)
        {
            if (place.NPC == 0)
            {
                LogSaleError(place.Map, place.NPC);
                return NoTarget;
            }
            return place.Map != current ? OtherMap : Clamp32(TileDistance(*self, place.X, place.Y));
        }
        if (const std::optional<int32_t> distance = PlacedNpcDistance(*self, place.NPC))
        {
            return *distance;
        }
        LogSaleError(0, place.NPC);
        return NoTarget;
    }
    if (pairs.Has("NPCID") && !pairs.Has("MAPID"))
    {
        // If the NPC has no placement, control falls through to the MAPID test below, which
        // returns NoTarget because that key is missing here.
        if (const std::optional<int32_t> distance =
                PlacedNpcDistance(*self, static_cast<uint16_t>(pairs.Num("NPCID"))))
        {
            return *distance;
        }
    }
    if (!pairs.Has("MAPID"))
    {
        return NoTarget;
    }
    const uint16_t map = static_cast<uint16_t>(pairs.Num("MAPID"));
    if (pairs.Has("X"))
    {
        if (!pairs.Has("Y"))
        {
            return NoTarget;
        }
        if (pairs.Has("AUTOMOVE_TYPE") && pairs.Has("R"))
        {
            // A patrol counts as reached wherever the role stands, even on another map.
            return pairs.Flag("AUTOMOVE_TYPE") == "1" ? 0 : NoTarget;
        }
        return map != current ? OtherMap : Clamp32(TileDistance(*self, pairs.Num("X"), pairs.Num("Y")));
    }
    if (!pairs.Has("LEFT") || !pairs.Has("TOP"))
    {
        return NoTarget;
    }
    return map != current ? OtherMap : Clamp32(TileDistance(*self, pairs.Num("LEFT"), pairs.Num("TOP")));
}

bool QuestDataManager::OnPathFindingTargetDistanceInScope(const std::string& path)
{
    // -1 means not loaded yet. A missing row leaves it at -1, so the answer is false and the next
    // call looks again; an unreadable value is stored as 0, which lets only distance 0 pass.
    if (m_JinDouYunTransferDistance == -1)
    {
        if (const auto row = ::GameGlobalConfigDataPool::Instance().Get("JinDouYunTransferDistance"))
        {
            int32_t value = 0;
            m_JinDouYunTransferDistance = Platform::Runtime::TryParse(row->Value, value) ? value : 0;
        }
    }
    const int32_t distance = OnCalculatePathFindingTargetDistanceStr(path);
    // With a limit of 30, distances 0 to 30 are in scope and 31 is not. NoTarget needs its own
    // test because -1 is below any such limit, and OtherMap fails by its size.
    return m_JinDouYunTransferDistance != -1 && distance != -1 && distance <= m_JinDouYunTransferDistance;
}

// ---- simple walks and transfers --------------------------------------------------------------------

void QuestDataManager::StartAutoMove(uint16_t NpcID)
{
    Role* self = Self();
    // The order matters: CanMove rejects a null role and missing data before WalksAlone
    // dereferences them.
    if (!MayMove(self) || !CanMove(self) || !WalksAlone(*self))
    {
        return;
    }
    self->Controller()->StartAutoMove(NpcID);
}

void QuestDataManager::StartAutoMove(uint16_t MapID, int32_t X, int32_t Y)
{
    Role* self = Self();
    if (!MayMove(self) || !CanMove(self))
    {
        return;
    }
    WalkTo(*self, MapID, X, Y);
}

void QuestDataManager::ParseJinDouYunTransfer(int32_t TaskID)
{
    Role* self = Self();
    if (!MayMove(self))
    {
        return;
    }
    StopWalk(self);
    OnReqTransfer(kTransferToQuest, static_cast<uint32_t>(TaskID));
}

void QuestDataManager::TransferReq(uint8_t TransferType, uint32_t _Param)
{
    Role* self = Self();
    if (!MayMove(self))
    {
        return;
    }
    // An extra condition that ParseJinDouYunTransfer does not have: a role that exists but is
    // currently not able to move sends no request.
    if (self != nullptr && self->Data() != nullptr && !self->Data()->IsMoveAble())
    {
        return;
    }
    StopWalk(self);
    OnReqTransfer(TransferType, _Param);
}

void QuestDataManager::OnReqTransfer(uint8_t _Type, uint32_t _Param)
{
    auto request = NetworkProtocol::TeloportationReq::Create();
    request->tranfer_type = _Type;
    request->param = _Param;
    FeatureSupport::Send(request);
    // Stops the walk here too, so a direct call without the callers' own StopWalk also ends with
    // the role standing.
    StopWalk(Self());
}

uint64_t QuestDataManager::StringToUlong(const std::string& text)
{
    uint64_t value = 0;
    // Unreadable text gives 0, the same as the text "0".
    return Platform::Runtime::TryParse(text, value) ? value : 0;
}

// ---- the transfer answer ---------------------------------------------------------------------------

void QuestDataManager::OnRecv_TeloportationAck(const NetworkProtocol::TeloportationAck& protocol)
{
    // Keeps a copy, because the answer may have to wait until the scene has been entered. A newer
    // answer replaces one that is still waiting.
    m_TeloportationAck = std::make_shared<NetworkProtocol::TeloportationAck>(protocol);
    GameSceneManager* scene = Managers::Scene();
    if (scene != nullptr && scene->IsFinishEnterNewMap())
    {
        OnRecvTeloportationAck();
    }
}

void QuestDataManager::OnSelfFinishEnterScene(const CorvaFramework::BaseMessage&)
{
    // Runs after every scene entry this handler is told of, not just teleports; without a stored
    // answer, or with one already handled, it does nothing.
    OnRecvTeloportationAck();
}

// A handled or failed answer keeps result 1, so it is acted on once.
void QuestDataManager::OnRecvTeloportationAck()
{
    Role* self = Self();
    // Returns before touching the result, so an answer that arrives while there is no own role
    // stays pending for the next call.
    if (!m_TeloportationAck || self == nullptr)
    {
        return;
    }
    NetworkProtocol::TeloportationAck& ack = *m_TeloportationAck;
    if (ack.result != 0)
    {
        ack.result = 1;
        return;
    }
    // Set before the branches, so each return below leaves the answer handled and a later scene
    // entry does not repeat the walk.
    ack.result = 1;
    if (self->Data() != nullptr && self->Data()->IsValidTeamLeader() && self->Pathfinding() != nullptr)
    {
        self->Pathfinding()->OnSelfTeamAutoMoveChange(-1);
    }
    if (ack.tranfer_type == kTransferToFlag)
    {
        return;
    }
    if (ack.tranfer_type == kTransferToSchool)
    {
        if (CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message())
        {
            bus->Send(static_cast<int32_t>(GM::GoBackSchoolSuccess));
        }
        return;
    }
    if (self->Controller() == nullptr || self->Pathfinding() == nullptr)
    {
        return;
    }
    // The branches are told apart by which ids are nonzero. This one needs a pet or item id with
    // map, monster and NPC all 0; if both goods ids are set, the pet wins and only its table is
    // searched.
    if ((ack.pet_id != 0 || ack.item_id != 0) && ack.map_id == 0 && ack.monster_id == 0 && ack.npc_id == 0)
    {
        const uint16_t goal = ack.pet_id != 0 ? ack.pet_id : ack.item_id;
        const SalePlace place = FindSalePlace(goal, ack.pet_id != 0 ? SaleRows::PetOnly : SaleRows::ItemOnly);
        if (place.Map != 0)
        {
            WalkTo(*self, place.Map, place.X, Flip(place.Y, place.Map));
            Arrive(*self, MoveEndAction::OpenShop, goal, eDirection8::Max);
        }
        else if (npcDataPool::Instance().Get(place.NPC) != nullptr)
        {
            self->Controller()->StartAutoMove(place.NPC);
            Arrive(*self, MoveEndAction::OpenShop, goal, eDirection8::Max);
        }
    }
    else if (ack.npc_id != 0 && ack.map_id == 0 && ack.monster_id == 0 && ack.pet_id == 0 && ack.item_id == 0)
    {
        if (npcDataPool::Instance().Get(ack.npc_id) != nullptr)
        {
            self->Controller()->StartAutoMove(ack.npc_id);
        }
    }
    else if (ack.map_id != 0 && ack.monster_id != 0)
    {
        WalkTo(*self, ack.map_id, ack.x, Flip(ack.y, 0));
    }
    else if (ack.map_id != 0 && mapDataPool::Instance().Get(ack.map_id) != nullptr)
    {
        // The walk starts even when no such NPC role is found. The facing is then Max and the id
        // to select is 0.
        const Role* npc = FindNpcRole(ack.npc_id);
        const bool found = npc != nullptr && npc->Model() != nullptr;
        const eDirection8 facing = found ? npc->Model()->CurrentDirection() : eDirection8::Max;
        const uint16_t target = found ? npc->TemplateID() : 0;
        int32_t fx = 0;
        int32_t fy = 0;
        SceneTool::GetFrontPos(ack.x, ack.y, static_cast<int32_t>(facing), fx, fy);
        WalkTo(*self, ack.map_id, fx, Flip(fy, ack.map_id));
        Arrive(*self, MoveEndAction::SelectNpc, target, SceneTool::GetFrontDir(facing));
    }
}

} // namespace CorvaGame
