// The walks to a stall place: the nearest one of the current map, which prepares the stall on arrival with
// the item chosen beforehand, and a random one of Chang'an.

#include <algorithm>
#include <any>
#include <charconv>
#include <optional>
#include <string_view>

#include "framework/log/CDebug.h"
#include "framework/utility/Tile.h"
#include "game/app/Managers.h"
#include "game/economy/EconomySupport.h"
#include "game/economy/StallDataManager.h"
#include "game/fight/FightDataManager.h"
#include "game/quest/QuestDataManager.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RolePathfinding.h"
#include "game/world/GameSceneManager.h"
#include "game/world/SceneTool.h"
#include "platform/engine/Random.h"
#include "platform/runtime/NumberText.h"
#include "tables/world.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using CorvaFramework::Tile;

namespace
{

constexpr const char* Travelling = "正在前往摆摊区域";

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;)
    {
        const size_t end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
        {
            return parts;
        }
        start = end + 1;
    }
}

std::optional<int32_t> Integer(std::string_view text)
{
    int32_t value = 0;
    if (!Platform::Runtime::TryParse(text, value))
    {
        return std::nullopt;
    }
    return value;
}

// The place of an entry "x-row"; none, with one warning naming the map, for any other form. The runtime's
// parse would throw and end the walk; an entry of another form is a damaged table row, which the client
// reports and skips so that the map's other places still serve.
std::optional<std::pair<int32_t, int32_t>> Place(std::string_view entry, uint16_t mapId)
{
    const std::vector<std::string_view> parts = Split(entry, '-');
    std::optional<int32_t> x;
    std::optional<int32_t> row;
    if (parts.size() == 2)
    {
        x = Integer(parts[0]);
        row = Integer(parts[1]);
    }
    if (!x || !row)
    {
        CDebug::LogWarning("map {0}: stall place \"{1}\" is not \"x-row\"; it is skipped", mapId,
                           std::string(entry));
        return std::nullopt;
    }
    return std::make_pair(*x, *row);
}

std::string StallRegion(uint16_t mapId)
{
    const auto row = mapDataPool::Instance().Get(mapId);
    return row != nullptr ? row->StallRegion : std::string("0");
}

// A scene running and no fight on.
bool MayWalk()
{
    const GameSceneManager* scene = Managers::Scene();
    return scene != nullptr && scene->IsSceneRunning() && !FightDataManager::Instance().IsFighting();
}

} // namespace

std::optional<Tile> StallDataManager::NearestStallPlace(const std::string& region, Tile here, uint16_t mapId)
{
    Tile best = Tile::zero();
    bool anyPlace = false;
    for (const std::string_view entry : Split(region, ','))
    {
        const auto place = Place(entry, mapId);
        if (!place)
        {
            continue;
        }
        anyPlace = true;
        const Tile tile{place->first, SceneTool::ChangeLogicPosZ(place->second, 0)};
        // The zero tile counts as none chosen; on equal distances the earlier place stays.
        if (best == Tile::zero() || tile.RealDistance(here) < best.RealDistance(here))
        {
            best = tile;
        }
    }
    // A list with no usable place is a bad table row: no walk to the map's corner.
    if (!anyPlace)
    {
        return std::nullopt;
    }
    return best;
}

void StallDataManager::MoveToStallRegion()
{
    if (!MayWalk())
    {
        return;
    }
    RoleManager* roles = Managers::Role();
    Role* self = roles != nullptr ? roles->Self() : nullptr;
    RoleData* data = self != nullptr ? self->Data() : nullptr;
    if (data != nullptr && data->IsAutoGame())
    {
        EconomySupport::Bubble("正在辅助中，无法自由移动");
        return;
    }
    if (data != nullptr && !data->IsMoveAble())
    {
        return;
    }
    const uint16_t mapId = Managers::Scene()->MapID();
    const std::string region = StallRegion(mapId);
    if (region == "0")
    {
        return;
    }
    const Tile here = self != nullptr && self->Model() != nullptr ? self->Model()->LogicPos() : Tile::zero();
    const std::optional<Tile> best = NearestStallPlace(region, here, mapId);
    if (!best)
    {
        return;
    }
    QuestDataManager::Instance().StartAutoMove(mapId, best->x, best->z);
    EconomySupport::Bubble(Travelling);
    if (self != nullptr && self->Pathfinding() != nullptr)
    {
        self->Pathfinding()->SetMoveEndActon(MoveEndAction::OpenStall,
                                             {std::any(GetDefaultPutAwayItemGuid())}, eDirection8::Max);
    }
}

void StallDataManager::MoveToChangAnStallRegion()
{
    if (!MayWalk())
    {
        return;
    }
    const std::string region = StallRegion(ChangAnMapId);
    const std::vector<std::string_view> entries = Split(region, ',');
    const int index = Platform::Engine::Random::Range(0, static_cast<int>(entries.size()));
    const std::string_view entry =
        entries[static_cast<size_t>(std::clamp<int>(index, 0, static_cast<int>(entries.size()) - 1))];
    if (Split(entry, '-').size() < 2)
    {
        return;
    }
    if (const auto place = Place(entry, ChangAnMapId))
    {
        QuestDataManager::Instance().StartAutoMove(ChangAnMapId, place->first,
                                                   SceneTool::ChangeLogicPosZ(place->second, ChangAnMapId));
    }
    EconomySupport::Bubble(Travelling);
}

} // namespace CorvaGame
