// The item notices that act on the world: the server's walk orders and loading bars, digging a treasure
// behind a loading bar, flight points and the teleport request.

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "game/app/FeatureSupport.h"
#include "game/app/Managers.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/item/ItemDataManager.h"
#include "game/item/ItemSupport.h"
#include "game/role/core/FightState.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleController.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RolePathfinding.h"
#include "game/world/scene/Direction8.h"
#include "game/world/GameSceneManager.h"
#include "game/world/SceneTool.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/items.h"
#include "tables/world.h"

#include <any>
#include <limits>

namespace CorvaGame
{

using CorvaFramework::CDebug;
using Platform::Runtime::Boxed;

namespace
{

using FeatureSupport::Raise;
using FeatureSupport::Send;

void Bubble(const std::string& text)
{
    GameGeneralScriptUtility::SendNotify(NOTIFY::ShowMessageBubble, std::vector<Boxed>{Boxed(text)});
}

// The acknowledgement of a flight-flag request: the server's own text on a refusal, then the window's
// message with the outcome.
bool FlightAck(int32_t errcode, const std::string& errmsg, GM outcome)
{
    // Both outcomes pass through here: a refusal shows its text first, then the window's message
    // goes out with true for success or false for a refusal. The notice counts as handled either
    // way, so the result is true.
    if (errcode != 0)
    {
        Bubble(errmsg);
    }
    Raise(outcome, errcode == 0);
    return true;
}

} // namespace

// ---- the server's walk orders and bars -----------------------------------------------------------------

bool ItemDataManager::PathfindingNtfRecv(const NetworkProtocol::PathfindingNtf& proto)
{
    CDebug::Test("PathfindingNtf:{0}=>{1} {2},npc_id:{3}", proto.map_id, proto.x, proto.y, proto.npc_id);
    // Without an own role or its controller nobody can walk, so the order is declined before any
    // message is raised.
    Role* self = ItemSupport::Self();
    RoleController* controller = self != nullptr ? self->Controller() : nullptr;
    if (controller == nullptr)
    {
        return false;
    }
    // Only the order's y is converted, and the conversion depends on the map; x is used as it
    // came.
    const CorvaFramework::Tile converted(proto.x, SceneTool::ChangeLogicPosZ(proto.y, proto.map_id));
    if (proto.npc_id != 0)
    {
        // Facing and target start with defaults for an NPC without a row or a front tile: look
        // down and walk to the order's tile. GetNpcFrontPos is handed facing and both coordinates
        // to fill.
        uint8_t facing = static_cast<uint8_t>(eDirection8::Down);
        CorvaFramework::Tile target = converted;
        if (npc_genDataPool::Instance().Get(proto.npc_id) != nullptr)
        {
            int32_t frontX = 0;
            int32_t frontZ = 0;
            // A row whose map is unknown gives no front tile: the order's own tile is walked to.
            if (SceneTool::GetNpcFrontPos(proto.npc_id, facing, frontX, frontZ, false))
            {
                target = CorvaFramework::Tile(frontX, frontZ);
            }
        }
        controller->StartAutoMove(proto.map_id, target, true, true);
        if (RolePathfinding* pathfinding = self->Pathfinding())
        {
            // std::any remembers the exact type of npc_id, so whoever reads the argument must cast
            // to that same type. The role's final facing travels with the action.
            pathfinding->SetMoveEndActon(MoveEndAction::SelectNpc, {std::any(proto.npc_id)},
                                         static_cast<eDirection8>(facing));
        }
    }
    else
    {
        controller->StartAutoMove(proto.map_id, converted, true, true);
    }
    Raise(GM::OnPathfindingStart);
    if (GameSceneManager* scene = Managers::Scene())
    {
        scene->ShowAutoMoveFlag();
    }
    return true;
}

bool ItemDataManager::ShowLoadingBarNtfRecv(const NetworkProtocol::ShowLoadingBarNtf& proto)
{
    CDebug::Test("ShowLoadingBarNtfRecv");
    // param travels as decimal text, the form in which OnBreakLoadingBar takes its own param and
    // parses it.
    Raise(GM::ShowLoadingBar, proto.guid, static_cast<int32_t>(proto.load_time), proto.load_type,
          std::to_string(proto.param));
    return true;
}

// ---- digging -------------------------------------------------------------------------------------------

bool ItemDataManager::DigTreasureNtfRecv(const NetworkProtocol::DigTreasureNtf& proto)
{
    CDebug::Test("DigTreasureNtfRecv:{0}", proto.item_guid);
    // This message carries the GUID as text, while OnDragTreasure reads its GUID as a uint64.
    Raise(GM::FindTreasure, std::to_string(proto.item_guid));
    return true;
}

void ItemDataManager::OnDragTreasure(const CorvaFramework::BaseMessage& message)
{
    const uint64_t guid = message.Get<uint64_t>(0);
    CDebug::Test("OnDragTreasure:{0}", guid);
    BagPtr bag;
    const ItemPtr item = GetItemInfoInBag(guid, bag);
    // The row ends up null for a GUID that is not found, an item without a record, a template id
    // of 0 or an id without a table row. Nothing has been changed or sent by then, and the item
    // state stays as it was.
    const auto info = item ? item->Info() : nullptr;
    const auto row = info && info->id != 0 ? itemDataPool::Instance().Get(info->id) : nullptr;
    if (row == nullptr)
    {
        return;
    }
    // OnLoadingBarFinsh and OnBreakLoadingBar bring the machine back from Use to None. The server
    // is told as soon as the bar is raised, not when it is full.
    m_FSM.Transition(enumItemState::Use);
    Raise(GM::ShowLoadingBar, std::to_string(guid), static_cast<int32_t>(row->LadingTime));
    auto request = NetworkProtocol::DigTreasureRsp::Create();
    request->item_guid = guid;
    Send(request);
}

void ItemDataManager::OnLoadingBarFinsh(const CorvaFramework::BaseMessage& /*message*/)
{
    m_FSM.Transition(enumItemState::None);
}

// The machine leaves the dig first, whatever the texts hold. A bar GUID that is no number is logged, not
// thrown: a throwing handler would cost the message's later handlers (the windows') their call.
void ItemDataManager::OnBreakLoadingBar(const CorvaFramework::BaseMessage& message)
{
    m_FSM.Transition(enumItemState::None);
    const std::optional<uint64_t> guid = ItemSupport::ParseGuid(message.Get<std::string>(0));
    if (!guid)
    {
        CDebug::LogError("LoadingBarIntReq not sent: bar {0} is not a decimal number",
                         CorvaFramework::DescribeParam(message.Get(0)));
        return;
    }
    // The range is checked before the cast, because 4294967296 would otherwise shrink to 0 and
    // name another param. A param that is no number or too large ends the call with no request and
    // no log line.
    const std::optional<uint64_t> param = ItemSupport::ParseGuid(message.Get<std::string>(1));
    if (!param || *param > std::numeric_limits<uint32_t>::max())
    {
        return;
    }
    auto request = NetworkProtocol::LoadingBarIntReq::Create();
    request->guid = *guid;
    request->param = static_cast<uint32_t>(*param);
    Send(request);
}

// ---- flight points and teleport ------------------------------------------------------------------------

void ItemDataManager::SendApplyFlightPointReq(uint64_t guid, uint8_t index)
{
    auto request = NetworkProtocol::ApplyFlightPointReq::Create();
    request->item_guid = guid;
    request->index = index;
    Send(request);
}

void ItemDataManager::SendSetFlightPointReq(uint64_t guid, uint8_t index, const std::string& name)
{
    auto request = NetworkProtocol::SetFlightPointReq::Create();
    request->item_guid = guid;
    request->index = index;
    request->name = name;
    Send(request);
}

bool ItemDataManager::OnRecv_SetFlightPointAck(const NetworkProtocol::SetFlightPointAck& proto)
{
    return FlightAck(proto.errcode, proto.errmsg, GM::FlyFlagSetPos);
}

bool ItemDataManager::OnRecv_ApplyFlightPointAck(const NetworkProtocol::ApplyFlightPointAck& proto)
{
    return FlightAck(proto.errcode, proto.errmsg, GM::FlyFlagApply);
}

void ItemDataManager::SendTeloportationReqEx(uint16_t mapId, uint16_t x, uint16_t y)
{
    // A teleport is asked for only in a running scene and outside a fight; otherwise the call ends
    // without a message.
    GameSceneManager* scene = Managers::Scene();
    if (scene == nullptr || !scene->IsSceneRunning() || FightState::IsFighting())
    {
        return;
    }
    Role* self = ItemSupport::Self();
    const RoleData* data = self != nullptr ? self->Data() : nullptr;
    // Tested before the movement check, so a role in auto mode gets a text while the other
    // refusals stay silent.
    if (data != nullptr && data->IsAutoGame())
    {
        Bubble("正在辅助中，无法自由移动");
        return;
    }
    // An own role must have data that says it can move; missing data refuses too. Without an own
    // role both tests are passed over and the request is sent.
    if (self != nullptr && (data == nullptr || !data->IsMoveAble()))
    {
        return;
    }
    auto request = NetworkProtocol::TeloportationReqEx::Create();
    request->map_id = mapId;
    request->loc_x = x;
    request->loc_y = y;
    Send(request);
}

} // namespace CorvaGame
