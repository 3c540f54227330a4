// The item send queue: one entry per kind waits for the frame's pass, which turns each into a server
// request or the bag refresh, and the item state machine that blocks item use during a dig.

#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/MessageModule.h"
#include "framework/log/CDebug.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/MessageParams.h"
#include "game/app/FeatureSupport.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/item/ItemDataManager.h"
#include "game/item/ItemRequests.h"
#include "game/item/ItemSupport.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleModel.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <exception>

namespace CorvaGame
{

using CorvaFramework::CDebug;
using CorvaFramework::ConvertParam;
using Logic_define::container_type;
using Platform::Runtime::Boxed;

namespace
{

// Gives a shared empty value for an argument the sender left out, so handlers can read by position
// without checking the count. The reference points into the entry and must not outlive it.
const Platform::Runtime::Boxed& Arg(const ItemDataManager::ItemDataMsg& entry, size_t index)
{
    static const Platform::Runtime::Boxed none;
    return index < entry.args.size() ? entry.args[index] : none;
}

// Empty while there is no own role or it has no model yet; callers must then skip whatever depends
// on the position.
std::optional<CorvaFramework::Tile> SelfLogicPos()
{
    Role* self = ItemSupport::Self();
    RoleModel* model = self != nullptr ? self->Model() : nullptr;
    return model != nullptr ? std::optional(model->LogicPos()) : std::nullopt;
}

} // namespace

// Keeps the first entry of a kind and drops later ones until the pass clears the list, even when
// their arguments differ: using item 5 and then item 9 before the same pass requests only item 5.
// A caller gets no sign that its entry was dropped.
void ItemDataManager::SendItemDataMsg(ItemDataMgrMsg type, std::vector<Boxed> args)
{
    const bool waiting = std::any_of(waitForSendList.begin(), waitForSendList.end(),
                                     [type](const ItemDataMsg& entry) { return entry.type == type; });
    if (waiting)
    {
        return;
    }
    waitForSendList.push_back(
        ItemDataMsg{static_cast<int32_t>(Platform::Engine::Time::FrameCount()), type, std::move(args)});
}

void ItemDataManager::StartSendQueue()
{
    CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance();
    // Without a host no routine starts, and queued entries stay in the list until something else
    // runs the pass.
    if (host == nullptr)
    {
        return;
    }
    // The routine holds a bare `this`, so it also carries a weak reference to m_RoutineLife, which
    // does not keep that token alive but tells when it is gone.
    _SendQueueRoutine = host->StartRoutine(
        [this, life = std::weak_ptr<int>(m_RoutineLife)]() -> Platform::Routine
        {
            for (;;)
            {
                co_await Platform::NextFrame{};
                // Tested after each resume and before the first use of `this`, because the manager
                // may have gone while the routine waited. Moving the wait below this test would
                // let the pass run on a dead object.
                if (life.expired())
                {
                    co_return;
                }
                RunSendQueue();
            }
        });
}

// The routine never ends on a failure: one bad entry must not stop every later item request.
void ItemDataManager::RunSendQueue()
{
    // The state machine runs before the entries, so the Use check in HandleEntry sees this frame's
    // state. Its own try block lets the queue go on when the update fails.
    try
    {
        m_FSM.Update();
    }
    catch (const std::exception& e)
    {
        CDebug::LogError("item state update failed: {0}", std::string(e.what()));
    }
    // By index, reading the size anew: a handler may queue an entry that this pass then handles.
    for (size_t i = 0; i < waitForSendList.size(); ++i)
    {
        // A copy: a handler that queues moves the list.
        const ItemDataMsg entry = waitForSendList[i];
        // Caught per entry, so the ones behind it are still handled. A failed entry is not tried
        // again, since the list is cleared after the loop.
        try
        {
            HandleEntry(entry);
        }
        catch (const std::exception& e)
        {
            CDebug::LogError("item request of kind {0} dropped: {1}", static_cast<int32_t>(entry.type),
                             std::string(e.what()));
        }
    }
    // Cleared only after the whole loop: handled entries still block their kind until here. A
    // handler that queues its own kind is therefore ignored, each kind runs at most once per pass,
    // and the growing list cannot keep the loop going forever.
    waitForSendList.clear();
}

void ItemDataManager::HandleEntry(const ItemDataMsg& entry)
{
    IItemRequests& requests = IItemRequests::Current();
    switch (entry.type)
    {
    case ItemDataMgrMsg::Arrange:
        requests.SendItemArrange(static_cast<container_type>(ConvertParam<int32_t>(Arg(entry, 0))));
        break;
    case ItemDataMgrMsg::Use:
    {
        // The request is dropped rather than postponed: the entry leaves the list with this pass,
        // and the player has to use the item again.
        if (m_FSM.CurrentStateID() == enumItemStateAction::Use)
        {
            break;
        }
        const uint64_t guid = ConvertParam<uint64_t>(Arg(entry, 0));
        BagPtr bag;
        // The entry carries only the guid, so the item is looked up at sending time. One that has
        // left the containers since it was queued ends here without a request.
        const ItemPtr item = GetItemInfoInBag(guid, bag);
        if (!item)
        {
            break;
        }
        // Comes before the other item tests, so a quest item is refused with a notice even if it
        // also has a surprise or equipment part.
        if (item->bagType == container_type::container_type_quest_bag)
        {
            GameGeneralScriptUtility::SendNotify(
                NOTIFY::ShowMessageBubble, std::vector<Boxed>{Boxed(std::string("任务道具无法直接使用"))});
            break;
        }
        if (item->surprise)
        {
            const Surprise& spot = *item->surprise;
            const std::optional<CorvaFramework::Tile> at = SelfLogicPos();
            // Decides only about the log lines; the request below goes out either way. The spot's
            // y is compared with the tile's z, and a 0 in either coordinate skips the comparison.
            // Example: spot 12, 30 with the role on x 12, z 31 is logged.
            if (spot.x != 0 && spot.y != 0 && at &&
                (at->x != static_cast<int32_t>(spot.x) || at->z != static_cast<int32_t>(spot.y)))
            {
                CDebug::Test("mapid {0}", spot.map_id);
                CDebug::Test("x {0}", spot.x);
                CDebug::Test("y {0}", spot.y);
            }
            requests.SendItemApply(guid);
            break;
        }
        if (item->equip)
        {
            // Using equipment toggles it: a worn piece goes to the bag, a bagged one is put on.
            // Equipment in another container sends nothing.
            const uint16_t container = item->Info() ? item->Info()->container : 0;
            if (container == static_cast<uint16_t>(container_type::container_type_equip))
            {
                requests.SendItemMove(guid, container_type::container_type_bag, std::nullopt);
            }
            else if (container == static_cast<uint16_t>(container_type::container_type_bag))
            {
                // Putting on names the site, derived from the item's id, while taking off leaves
                // the place in the bag open.
                requests.SendItemMove(guid, container_type::container_type_equip,
                                      static_cast<int16_t>(GetEquipSite(item->Info()->id)));
            }
            break;
        }
        requests.SendItemApply(guid);
        break;
    }
    case ItemDataMgrMsg::MoveItem:
    {
        const uint64_t guid = ConvertParam<uint64_t>(Arg(entry, 0));
        BagPtr bag;
        const ItemPtr item = GetItemInfoInBag(guid, bag);
        // Read from the item now, so the direction follows where it lies at sending time:
        // warehouse to bag, or bag to warehouse. From elsewhere nothing is sent.
        const uint16_t container = item && item->Info() ? item->Info()->container : 0;
        if (container == static_cast<uint16_t>(container_type::container_type_warehouse))
        {
            requests.SendItemMove(guid, container_type::container_type_bag, std::nullopt);
        }
        else if (container == static_cast<uint16_t>(container_type::container_type_bag))
        {
            requests.SendItemMove(guid, container_type::container_type_warehouse, std::nullopt);
        }
        break;
    }
    case ItemDataMgrMsg::ExpandSite:
    {
        const int32_t kind = ConvertParam<int32_t>(Arg(entry, 0));
        // Checked as a number before the cast, so no value outside the two bounds reaches the
        // request. The test relies on bag_size_expand being the lowest kind and pet_slot_expand
        // the highest; a new kind outside them would be refused with the warning.
        if (kind >= static_cast<int32_t>(expand_site_type::bag_size_expand) &&
            kind <= static_cast<int32_t>(expand_site_type::pet_slot_expand))
        {
            requests.SendExpandSiteReq(static_cast<expand_site_type>(kind));
        }
        else
        {
            CDebug::LogWarning("{0} is not  expand_site_type", kind);
        }
        break;
    }
    case ItemDataMgrMsg::OperateWareHouseCoin:
    {
        const int32_t operation = ConvertParam<int32_t>(Arg(entry, 0));
        // The amount, the second argument, is converted only once the operation is known to be one
        // of these two.
        if (operation == static_cast<int32_t>(warehousecoin_operation_type::coin_deposit) ||
            operation == static_cast<int32_t>(warehousecoin_operation_type::coin_extraction))
        {
            requests.SendWareHouseCoinOperate(static_cast<warehousecoin_operation_type>(operation),
                                              ConvertParam<uint64_t>(Arg(entry, 1)));
        }
        else
        {
            CDebug::LogWarning("{0} is not  warehousecoin_operation_type", operation);
        }
        break;
    }
    case ItemDataMgrMsg::RefreshBag:
        // This kind goes to the client's own message bus instead of the server. Without a bus the
        // refresh is lost, as the entry is cleared all the same.
        if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
        {
            // Only the first argument is passed on. Receivers must also cope with an empty list,
            // which is what an entry without arguments sends.
            bus->Send(static_cast<int32_t>(GM::RefreshBag),
                      entry.args.empty() ? std::vector<Boxed>{} : std::vector<Boxed>{entry.args.front()});
        }
        break;
    default:
        break;
    }
}

// Moves the position stored in the running use state to the tile where the role has just stopped.
// With another state, or without a role model, the stored position stays as it was.
void ItemDataManager::OnRoleMoveEnd(const CorvaFramework::BaseMessage& /*message*/)
{
    if (m_FSM.CurrentStateID() == enumItemStateAction::None)
    {
        return;
    }
    ItemUseState* use = dynamic_cast<ItemUseState*>(m_FSM.CurrentState());
    const std::optional<CorvaFramework::Tile> at = SelfLogicPos();
    if (use != nullptr && at)
    {
        use->x = at->x;
        use->z = at->z;
    }
}

} // namespace CorvaGame
