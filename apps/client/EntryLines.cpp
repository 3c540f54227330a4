/*
 * Turns game bus notices into one-line summaries of the managers' state. A notice mostly serves as
 * a trigger: its handler has the matching EntryLines method read the manager afresh, and only the
 * skill and contact group handlers take a value from the message itself. The finished line goes
 * through Print, which compares it with the last one of its kind in a shared map and writes it if
 * it differs. Install connects the handlers and has to run once the message module exists.
 */
#include "apps/client/EntryLines.h"

#include <map>
#include <string>

#include "apps/client/ConsoleWriter.h"
#include "framework/base/ClassStatic.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "game/fight/ClientPetInfo.h"
#include "game/friend/FriendDataManager.h"
#include "game/item/ItemDataManager.h"
#include "game/item/ItemDefine.h"
#include "game/pet/PetDataManager.h"
#include "game/quest/QuestDataManager.h"
#include "game/shop/ShopDataManager.h"

namespace CorvaClient
{
namespace
{

using CorvaGame::GM;
using CorvaGame::NOTIFY;
using container_type = CorvaGame::Logic_define::container_type;

// The last line printed of each kind. Two notices of one change (the pet list and its slots arrive
// together) both read the managers as they stand, so a line that says nothing new is not printed again.
struct PrintedLines
{
    // Keyed by kind, such as "items", "skill 1011" or "friends 2". Only the latest line is kept,
    // so a state that changes from A to B and back to A is printed three times.
    std::map<std::string, std::string> last;
};

void Print(const std::string& kind, const std::string& line)
{
    // A kind seen for the first time gets an empty string here. The lines built below start with a
    // fixed word and are never empty, so the first one is always printed.
    std::string& last = CorvaFramework::ClassStatic<PrintedLines>().last[kind];
    if (last == line)
    {
        return;
    }
    last = line;
    // Names and quest texts come from the server: the writer escapes what they carry.
    ConsoleWriter::Out("entry: " + line);
}

// "a, b, c", or "none" for an empty list.
std::string Joined(const std::vector<std::string>& parts, const char* separator = ", ")
{
    // Gives an empty list a visible word, so a line such as "pets none; slots ..." still shows
    // that the manager was read.
    if (parts.empty())
    {
        return "none";
    }
    std::string text = parts.front();
    // Starts at the second part, as the first is already in the text; this way no separator ends
    // up at either end.
    for (std::size_t i = 1; i < parts.size(); ++i)
    {
        text += separator + parts[i];
    }
    return text;
}

void OnRefreshBag(const CorvaFramework::BaseMessage&)
{
    Print("items", EntryLines::Items());
}
void OnMainSkillUpdate(const CorvaFramework::BaseMessage& message)
{
    const std::string idAndLevel = message.Get<std::string>(0);
    // Each skill is a kind of its own: "1011_1" is remembered under "skill 1011". With one kind
    // for all skills, reports of two skills in turn would replace each other and be printed again
    // each time. Without an underscore find gives npos, and substr then takes the whole text.
    Print("skill " + idAndLevel.substr(0, idAndLevel.find('_')), EntryLines::Skill(idAndLevel));
}
void OnPetListUpdate(const CorvaFramework::BaseMessage&)
{
    Print("pets", EntryLines::Pets());
}
void OnQuestInfoUpdate(const CorvaFramework::BaseMessage&)
{
    Print("quests", EntryLines::Quests());
}
void OnOpenWnd(const CorvaFramework::BaseMessage& message)
{
    // The notice comes with the name of the window opened, and the shop manager is read for this
    // one window only.
    if (message.Get<std::string>(0) == "ShopUI")
    {
        Print("shop", EntryLines::Shop());
    }
}
void OnContactGuidListUpdate(const CorvaFramework::BaseMessage& message)
{
    const int32_t group = message.Get<int32_t>(0);
    // The group number is part of the kind, so a change in one group is not compared with the line
    // of another.
    Print("friends " + std::to_string(group), EntryLines::Friends(group));
}

} // namespace

void EntryLines::Install()
{
    CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message();
    // Without a bus nothing is connected and nothing is tried again later. main.cpp calls Install
    // once, on the first game state entered, so the message module has to be there by then.
    if (bus == nullptr)
    {
        return;
    }
    const auto listen = [bus](int32_t id, void (*call)(const CorvaFramework::BaseMessage&))
    {
        // Taking the handler off before adding it keeps it registered once however often Install
        // runs; otherwise a second call would have each notice handled twice.
        bus->UnRegister(id, CorvaFramework::OnMessage(call));
        bus->Register(id, CorvaFramework::OnMessage(call));
    };
    listen(static_cast<int32_t>(GM::RefreshBag), &OnRefreshBag);
    listen(static_cast<int32_t>(GM::MainSkillUpdate), &OnMainSkillUpdate);
    listen(static_cast<int32_t>(GM::PetListUpdate), &OnPetListUpdate);
    listen(static_cast<int32_t>(GM::QuestInfoUpdate), &OnQuestInfoUpdate);
    listen(static_cast<int32_t>(NOTIFY::OpenWnd), &OnOpenWnd);
    listen(static_cast<int32_t>(GM::ContactGuidListUpdate), &OnContactGuidListUpdate);
}

// "items equip: 7001 Wooden sword (1001) x1 at 0; bag: 7002 Bread (2001) x5 at 0", containers in their
// number order, each one's records by slot.
std::string EntryLines::Items()
{
    const CorvaGame::ItemDataManager& items = CorvaGame::ItemDataManager::Instance();
    std::vector<std::string> containers;
    // Counts from 1 up to but not including container_type_max, so the value 0 and the end mark
    // are not asked for.
    for (int32_t type = 1; type < static_cast<int32_t>(container_type::container_type_max); ++type)
    {
        const auto bag = items.GetBag(static_cast<container_type>(type));
        // A container that is missing or holds nothing is left out of the line. One that has
        // records, none of which can be read below, still appears, as "bag: none".
        if (bag == nullptr || bag->BagData.Count() == 0)
        {
            continue;
        }
        std::vector<std::string> held;
        for (const uint64_t guid : bag->BagKeyNameIndexList)
        {
            // A guid of 0 in the index list stands for no item and is not looked up. A guid whose
            // record or info is missing is passed over too, so the line may list fewer items than
            // the index has entries.
            const auto record = guid != 0 ? bag->getItemInfoByGuid(guid) : nullptr;
            if (record == nullptr || record->Info() == nullptr)
            {
                continue;
            }
            const CorvaGame::m_ITEM_INFO& info = *record->Info();
            held.push_back(std::to_string(info.guid) + " " + info.name + " (" + std::to_string(info.id) +
                           ") x" + std::to_string(info.amount) + " at " + std::to_string(info.site));
        }
        std::string name = CorvaGame::ContainerTypeName(static_cast<container_type>(type));
        const std::string prefix = "container_type_";
        // Shortens "container_type_bag" to "bag"; a name without the prefix is printed as it is.
        if (name.starts_with(prefix))
        {
            name.erase(0, prefix.size());
        }
        containers.push_back(name + ": " + Joined(held));
    }
    // Containers are parted by "; " because the items within one are already parted by ", ". With
    // no container to show the line is "items none".
    return "items " + Joined(containers, "; ");
}

// "skill 1011 level 1"
std::string EntryLines::Skill(const std::string& idAndLevel)
{
    // Splits at the first underscore: in "1011_1" the cut is at 4, giving id "1011" and level "1".
    // A text without one is printed whole, with no level.
    const std::size_t cut = idAndLevel.find('_');
    if (cut == std::string::npos)
    {
        return "skill " + idAndLevel;
    }
    return "skill " + idAndLevel.substr(0, cut) + " level " + idAndLevel.substr(cut + 1);
}

// "pets 1152921504606846977 Fox cub; slots 3 open, 1 from level 30, 1 locked"
std::string EntryLines::Pets()
{
    const CorvaGame::PetDataManager& pets = CorvaGame::PetDataManager::Instance();
    std::vector<std::string> carried;
    for (const auto& [guid, pet] : pets.GetPetData())
    {
        // A pet entry without data keeps its place with "?" for the name, so its guid still shows
        // in the line.
        carried.push_back(std::to_string(guid) + " " + (pet != nullptr ? pet->name : std::string("?")));
    }
    std::vector<std::string> levels;
    for (const int32_t level : pets.GetLockLevelArray())
    {
        levels.push_back(std::to_string(level));
    }
    // The level list has "/" between its values, since commas already part the slot counts: levels
    // 30 and 40 read "from level 30/40", and an empty list reads "from level none".
    return "pets " + Joined(carried) + "; slots " + std::to_string(pets.GetNormalSlotNum()) + " open, " +
           std::to_string(pets.GetlockLevelSlotNum()) + " from level " + Joined(levels, "/") + ", " +
           std::to_string(pets.GetLockSlotNum()) + " locked";
}

// "quests 1001 A word with the guide (type 0, state 1)"
std::string EntryLines::Quests()
{
    std::vector<std::string> quests;
    for (const auto& quest : CorvaGame::QuestDataManager::Instance().GetAllQuestLst())
    {
        if (quest != nullptr)
        {
            // Type and state are printed as plain numbers, so a change of either alone makes a new
            // line and gets past the repeat check in Print.
            quests.push_back(std::to_string(quest->task_id) + " " + quest->task_name + " (type " +
                             std::to_string(quest->task_type) + ", state " +
                             std::to_string(quest->task_state) + ")");
        }
    }
    return "quests " + Joined(quests);
}

// "shop 1 sells 1001 x20 at 50, 2001 x99 at 5 (cost 1)"
std::string EntryLines::Shop()
{
    const CorvaGame::ShopInfo& shop = CorvaGame::ShopDataManager::Instance().GetShopData();
    std::vector<std::string> goods;
    for (const auto& good : shop.item_list)
    {
        // Empty entries are skipped; a shop whose entries are all empty reads "sells none".
        if (good != nullptr)
        {
            goods.push_back(std::to_string(good->id) + " x" + std::to_string(good->num) + " at " +
                            std::to_string(good->price));
        }
    }
    return "shop " + std::to_string(shop.shop_id) + " sells " + Joined(goods) + " (cost " +
           std::to_string(shop.cost_type) + ")";
}

// "friends group 2: 4294967299, 4294967300"
std::string EntryLines::Friends(int group)
{
    std::vector<std::string> ids;
    // Find gives a null pointer for a group it does not have. Such a group and one with no members
    // both end in "none", so the line does not tell them apart.
    if (const auto* list = CorvaGame::FriendDataManager::Instance().GroupGuids().Find(group))
    {
        for (const uint64_t guid : *list)
        {
            ids.push_back(std::to_string(guid));
        }
    }
    return "friends group " + std::to_string(group) + ": " + Joined(ids);
}

} // namespace CorvaClient
