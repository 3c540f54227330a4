// The pet windows' requests turned into wire requests, and the recommended auto-fight skill of a pet.

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/kernel/MessageModule.h"
#include "framework/log/CDebug.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/net/NetModule.h"
#include "framework/text/Utf16.h"
#include "game/app/FeatureSupport.h"
#include "game/chat/ChatDataManager.h"
#include "game/fight/FightDataManager.h"
#include "game/pet/PetDataManager.h"
#include "game/pet/PetSupport.h"
#include "game/role/core/FightState.h"
#include "game/role/base/IRoleRegistry.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/skills.h"

namespace CorvaGame
{

using CorvaFramework::BaseMessage;
using CorvaFramework::CDebug;

namespace
{

// The longest pet name, in UTF-16 code units.
constexpr size_t MaxPetNameUnits = 13;
// The most entries one request's arrays hold; the server reads no more.
constexpr size_t MaxMergeEntries = 255;
// PetMergeReq.type of a plain merge.
constexpr uint8_t PlainMergeType = 8;
// skill.Type of the skills a player picks by hand.
constexpr uint8_t SKILL_TYPE_MANUAL = 1;

using FeatureSupport::Send;

// Counts parameters only; their types are checked where each one is read.
bool HasParams(const BaseMessage& message, size_t count)
{
    return message.Params().Count() >= count;
}

// A floating-point GUID (a script's number) that is exactly a GUID: a whole, non-negative value no larger
// than the type holds every integer up to (2^24 for single, 2^53 for double precision); beyond that the
// number may already be another GUID than the one meant.
template <class Real> std::optional<uint64_t> ExactGuid(Real value)
{
    // For float this is 2^24 = 16777216, for double 2^53. The shift needs a type with fewer than
    // 64 digits; a wider one would not compile here.
    constexpr Real exactLimit = static_cast<Real>(uint64_t{1} << std::numeric_limits<Real>::digits);
    // Written as a negated comparison so that NaN, which fails every comparison, is refused as
    // well. 1.5 fails the trunc test, -1 the first test, and 16777218 as a float the limit. The
    // range test also keeps the cast below within uint64_t.
    if (!(value >= 0) || value > exactLimit || std::trunc(value) != value)
    {
        return std::nullopt;
    }
    return static_cast<uint64_t>(value);
}

// A GUID parameter: its decimal text, or a number that holds it exactly; a missing one is none. One
// warning for a value that is no GUID.
std::optional<uint64_t> GuidParam(std::string_view caller, const BaseMessage& message, int32_t index)
{
    const Platform::Runtime::Boxed& value = message.Get(index);
    if (value.IsNull())
    {
        // No warning here: a missing parameter is not treated as a malformed one.
        return std::nullopt;
    }
    if (const std::string* text = value.AsString())
    {
        // Text is settled by the parser alone and never reaches the number branches or the warning
        // below.
        return PetSupport::ParseGuid(caller, *text);
    }
    std::optional<uint64_t> exact;
    if (const float* single = value.PlainIf<float>())
    {
        exact = ExactGuid(*single);
    }
    else if (const double* real = value.PlainIf<double>())
    {
        exact = ExactGuid(*real);
    }
    if (exact)
    {
        return exact;
    }
    // A float or double refused by ExactGuid gets no second try through the general conversion,
    // which knows nothing of the exact limit. Other boxed types do, and a failed cast falls
    // through to the warning.
    if (value.PlainIf<float>() == nullptr && value.PlainIf<double>() == nullptr)
    {
        try
        {
            return CorvaFramework::ConvertParam<uint64_t>(value);
        }
        catch (const Platform::Runtime::BoxedCastError&)
        {
        }
    }
    CDebug::LogWarning("{0}: parameter {1} ({2}) is not a GUID", std::string(caller), index,
                       CorvaFramework::DescribeParam(value));
    return std::nullopt;
}

// A GUID parameter for a request that stops silently on an empty text, as the windows send one.
std::optional<uint64_t> NonEmptyGuidParam(std::string_view caller, const BaseMessage& message, int32_t index)
{
    // The test comes before GuidParam, so an empty text never reaches the parser. For text that is
    // not empty, and for numbers, the result is the same as GuidParam's.
    const std::string* text = message.Get(index).AsString();
    if (message.Get(index).IsNull() || (text != nullptr && text->empty()))
    {
        return std::nullopt;
    }
    return GuidParam(caller, message, index);
}

// Shared by plain merge and refine, which differ in type and in whether an item is required.
// items[i] goes with counts[i]; two empty vectors are valid and send num 0.
void SendMerge(uint64_t mainPet, uint64_t sidePet, uint8_t type, const std::vector<uint64_t>& items,
               const std::vector<uint16_t>& counts)
{
    // The count is one number for both arrays: uneven or overlong arrays would reach the server misread.
    if (items.size() != counts.size() || items.size() > MaxMergeEntries)
    {
        CDebug::LogError("PetMergeReq: {0} items and {1} counts (at most {2} pairs); nothing is sent",
                         static_cast<int64_t>(items.size()), static_cast<int64_t>(counts.size()),
                         static_cast<int64_t>(MaxMergeEntries));
        return;
    }
    auto request = NetworkProtocol::PetMergeReq::Create();
    request->main_pet_guid = mainPet;
    request->side_pet_guid = sidePet;
    request->type = type;
    // The check above caps the size at 255, so the cast loses nothing.
    request->num = static_cast<uint16_t>(items.size());
    request->item_guid_array = items;
    request->item_num_array = counts;
    Send(request);
}

} // namespace

// ---- registration ------------------------------------------------------------------------------------

void PetDataManager::RegisterRequestHandlers()
{
    // Without a bus nothing is registered, and the windows' messages then do not reach these
    // handlers.
    CorvaFramework::MessageModule* bus = FeatureSupport::Bus();
    if (bus == nullptr)
    {
        return;
    }
    using CorvaFramework::OnMessage;
    // Each handler is bound to this manager and reads its parameters by position, so the order in
    // which a window packs them is part of the contract.
    bus->Register(NOTIFY::PetAddPoint, OnMessage(this, &PetDataManager::OnAddPointMsg));
    bus->Register(NOTIFY::PetRename, OnMessage(this, &PetDataManager::OnRenameMsg));
    bus->Register(NOTIFY::PetSelectFight, OnMessage(this, &PetDataManager::OnSelectFightMsg));
    bus->Register(NOTIFY::PetSlotUnlcok, OnMessage(this, &PetDataManager::OnSlotUnlcokMsg));
    bus->Register(NOTIFY::PetReleasePet, OnMessage(this, &PetDataManager::OnReleasePetMsg));
    bus->Register(NOTIFY::PetLock, OnMessage(this, &PetDataManager::OnLockMsg));
    bus->Register(NOTIFY::PetShow, OnMessage(this, &PetDataManager::OnShowMsg));
    bus->Register(NOTIFY::PetHatch, OnMessage(this, &PetDataManager::OnHatchMsg));
    bus->Register(NOTIFY::PetTrain, OnMessage(this, &PetDataManager::OnTrainMsg));
    bus->Register(NOTIFY::PetMerge, OnMessage(this, &PetDataManager::OnMergeMsg));
    bus->Register(NOTIFY::PetRefine, OnMessage(this, &PetDataManager::OnRefineMsg));
    bus->Register(NOTIFY::PetPreBlend, OnMessage(this, &PetDataManager::OnPreBlendMsg));
    bus->Register(NOTIFY::PetEquipmentOperate, OnMessage(this, &PetDataManager::OnPetEquipOperate));
    bus->Register(NOTIFY::PetMove, OnMessage(this, &PetDataManager::OnRecvMovePetReq));
    bus->Register(NOTIFY::PetAutoAddPoint, OnMessage(this, &PetDataManager::OnAutoAddPointMsg));
}

// ---- the carried pet's requests ----------------------------------------------------------------------

void PetDataManager::OnAddPointMsg(const BaseMessage& message)
{
    if (!HasParams(message, 1))
    {
        return;
    }
    // A missing or empty GUID ends the request without a log line; an unknown pet is logged below.
    const std::optional<uint64_t> guid = NonEmptyGuidParam("OnAddPointMsg", message, 0);
    if (!guid)
    {
        return;
    }
    if (!m_PetMap.contains(*guid))
    {
        CDebug::Test("想要加点的宠物不存在列表中:{0}", std::to_string(*guid));
        return;
    }
    auto request = NetworkProtocol::PetAddPointReq::Create();
    request->pet_guid = *guid;
    // Parameters 1 to 5 are the points for str, int, vit, end and agi, in that order. They go out
    // as given, with no check of their sum against the pet's free points.
    request->role_point_str = message.Get<int32_t>(1);
    request->role_point_int = message.Get<int32_t>(2);
    request->role_point_vit = message.Get<int32_t>(3);
    request->role_point_end = message.Get<int32_t>(4);
    request->role_point_agi = message.Get<int32_t>(5);
    Send(request);
}

void PetDataManager::OnRenameMsg(const BaseMessage& message)
{
    if (!HasParams(message, 1))
    {
        return;
    }
    const std::optional<uint64_t> guid = GuidParam("OnRenameMsg", message, 0);
    if (!guid)
    {
        return;
    }
    if (!m_PetMap.contains(*guid))
    {
        CDebug::Test("想要改名的宠物不存在列表中:{0}", std::to_string(*guid));
        return;
    }
    const std::string* name = message.Get(1).AsString();
    // The length is counted in UTF-16 units, not bytes or characters: 13 Chinese characters pass,
    // while 7 emoji outside the basic plane take 14 units and are refused. A missing, empty or
    // overlong name ends the request without a message.
    if (name == nullptr || name->empty() || CorvaFramework::Utf16::Length(*name) > MaxPetNameUnits)
    {
        return;
    }
    auto request = NetworkProtocol::PetRenameReq::Create();
    request->pet_guid = *guid;
    request->pet_name = *name;
    Send(request);
}

void PetDataManager::OnSelectFightMsg(const BaseMessage& message)
{
    if (!HasParams(message, 1))
    {
        return;
    }
    const std::optional<uint64_t> guid = GuidParam("OnSelectFightMsg", message, 0);
    if (!guid)
    {
        return;
    }
    // Only pets in m_PetMap can be selected; a warehouse pet is kept in another map and stops
    // here.
    if (!m_PetMap.contains(*guid))
    {
        CDebug::Test("想要出战的宠物不存在列表中:{0}", std::to_string(*guid));
        return;
    }
    auto request = NetworkProtocol::PetSelectFightReq::Create();
    request->pet_guid = *guid;
    // Parameter 1 is a bool that becomes 1 or 0 on the wire: true sends the pet into the fight,
    // false calls it back.
    request->fight = message.Get<bool>(1) ? 1 : 0;
    Send(request);
}

void PetDataManager::OnSlotUnlcokMsg(const BaseMessage& message)
{
    // The slot parameter must be present, though its value is never read.
    if (!HasParams(message, 1))
    {
        return;
    }
    // The window names the slot; the server opens the next one whatever it is.
    auto request = NetworkProtocol::PetSlotUnlcokReq::Create();
    Send(request);
}

void PetDataManager::OnReleasePetMsg(const BaseMessage& message)
{
    if (!HasParams(message, 1))
    {
        return;
    }
    // An empty GUID text is dropped quietly, as in OnAddPointMsg.
    const std::optional<uint64_t> guid = NonEmptyGuidParam("OnReleasePetMsg", message, 0);
    if (!guid)
    {
        return;
    }
    // Checked against the carried pets only, so a pet that lies in the warehouse cannot be
    // released by this request.
    if (!m_PetMap.contains(*guid))
    {
        CDebug::Test("想要放生的宠物不存在列表中:{0}", std::to_string(*guid));
        return;
    }
    auto request = NetworkProtocol::ReleasePetReq::Create();
    request->pet_guid = *guid;
    Send(request);
}

void PetDataManager::OnLockMsg(const BaseMessage& message)
{
    if (!HasParams(message, 1))
    {
        return;
    }
    const std::optional<uint64_t> guid = GuidParam("OnLockMsg", message, 0);
    // The test for a value must come first, since *guid may not be read from an empty optional.
    // Unlike renaming or releasing, an unknown pet leaves no log line.
    if (!guid || !m_PetMap.contains(*guid))
    {
        return;
    }
    auto request = NetworkProtocol::PetLockReq::Create();
    request->pet_guid = *guid;
    Send(request);
}

void PetDataManager::OnShowMsg(const BaseMessage& message)
{
    if (!HasParams(message, 1))
    {
        return;
    }
    // Tested before the GUID is read, so the player gets the chat hint during a fight whatever the
    // window sent. The hint is local and no request goes out.
    if (FightState::IsFighting())
    {
        ChatDataManager::Instance().OnSendChatMsg_ClientLocal("战斗中不能进行该操作", true);
        return;
    }
    const std::optional<uint64_t> guid = GuidParam("OnShowMsg", message, 0);
    if (!guid)
    {
        return;
    }
    // The pet is not looked up in m_PetMap here, so the server receives any GUID that parses.
    auto request = NetworkProtocol::ShowPetReq::Create();
    request->pet_guid = *guid;
    request->show_state = static_cast<uint16_t>(message.Get<int32_t>(1));
    Send(request);
}

// Parameters are the pet, the training type, the item, its number and the skill to bind. The pet
// has to be a carried one, and both GUIDs must be readable before a request is created.
void PetDataManager::OnTrainMsg(const BaseMessage& message)
{
    if (!HasParams(message, 1))
    {
        return;
    }
    const std::optional<uint64_t> guid = GuidParam("OnTrainMsg", message, 0);
    if (!guid || !m_PetMap.contains(*guid))
    {
        return;
    }
    const std::optional<uint64_t> item = GuidParam("OnTrainMsg", message, 2);
    if (!item)
    {
        return;
    }
    auto request = NetworkProtocol::PetTrainReq::Create();
    request->pet_guid = *guid;
    request->type = message.Get<uint8_t>(1);
    request->item_guid = *item;
    request->item_num = message.Get<uint16_t>(3);
    request->bind_skill_id = message.Get<uint16_t>(4);
    Send(request);
}

// ---- hatching, merging, blending and moving ----------------------------------------------------------

void PetDataManager::OnHatchMsg(const BaseMessage& message)
{
    // Both GUIDs are numbers; a missing one reads as 0.
    const auto numberOrZero = [&](int32_t index) -> std::optional<uint64_t>
    {
        return message.Get(index).IsNull() ? std::optional<uint64_t>(0)
                                           : GuidParam("OnHatchMsg", message, index);
    };
    const std::optional<uint64_t> egg = numberOrZero(0);
    const std::optional<uint64_t> item = numberOrZero(1);
    // An empty optional here means a value that was present but unreadable, and that stops the
    // request. A missing one has become 0 and passes, so hatching without an extra item sends
    // item_guid 0.
    if (!egg || !item)
    {
        return;
    }
    auto request = NetworkProtocol::PetHatchReq::Create();
    request->pet_egg_guid = *egg;
    request->item_guid = *item;
    Send(request);
}

// Parameters 0 and 1 are the main and the side pet; a third, the item, is optional. Neither pet is
// looked up in m_PetMap.
void PetDataManager::OnMergeMsg(const BaseMessage& message)
{
    const std::optional<uint64_t> mainPet = GuidParam("OnMergeMsg", message, 0);
    const std::optional<uint64_t> sidePet = GuidParam("OnMergeMsg", message, 1);
    if (!mainPet || !sidePet)
    {
        return;
    }
    std::vector<uint64_t> items;
    // With two parameters the arrays stay empty. Once a third is there it has to be a GUID: a null
    // or unreadable one cancels the merge rather than sending it without the item.
    if (HasParams(message, 3))
    {
        const std::optional<uint64_t> item = GuidParam("OnMergeMsg", message, 2);
        if (!item)
        {
            return;
        }
        items.push_back(*item);
    }
    // Parentheses matter: they make one count of 1 for each item, so the two arrays have equal
    // length as SendMerge demands. One item gives {1}, none gives {}.
    SendMerge(*mainPet, *sidePet, PlainMergeType, items, std::vector<uint16_t>(items.size(), 1));
}

// Here the item is required and the window chooses the type. Parameters are main pet, side pet,
// type, item, so the item sits at index 3 and not at 2 as in OnMergeMsg.
void PetDataManager::OnRefineMsg(const BaseMessage& message)
{
    if (!HasParams(message, 4))
    {
        return;
    }
    const std::optional<uint64_t> mainPet = GuidParam("OnRefineMsg", message, 0);
    const std::optional<uint64_t> sidePet = GuidParam("OnRefineMsg", message, 1);
    const std::optional<uint64_t> item = GuidParam("OnRefineMsg", message, 3);
    if (!mainPet || !sidePet || !item)
    {
        return;
    }
    // One item with a count of 1, the only pair a refine sends.
    SendMerge(*mainPet, *sidePet, message.Get<uint8_t>(2), {*item}, {1});
}

// Takes the same parameters in the same order as OnRefineMsg, but fills a message of its own with
// a single item field instead of arrays, so it does not pass through SendMerge.
void PetDataManager::OnPreBlendMsg(const BaseMessage& message)
{
    if (!HasParams(message, 4))
    {
        return;
    }
    const std::optional<uint64_t> mainPet = GuidParam("OnPreBlendMsg", message, 0);
    const std::optional<uint64_t> sidePet = GuidParam("OnPreBlendMsg", message, 1);
    const std::optional<uint64_t> item = GuidParam("OnPreBlendMsg", message, 3);
    if (!mainPet || !sidePet || !item)
    {
        return;
    }
    auto request = NetworkProtocol::PetPreBlendReq::Create();
    request->main_pet_guid = *mainPet;
    request->side_pet_guid = *sidePet;
    request->item_guid = *item;
    request->type = message.Get<uint8_t>(2);
    Send(request);
}

void PetDataManager::OnPetEquipOperate(const BaseMessage& message)
{
    std::optional<uint64_t> source = GuidParam("OnPetEquipOperate", message, 0);
    std::optional<uint64_t> destination = GuidParam("OnPetEquipOperate", message, 1);
    const std::optional<uint64_t> item = GuidParam("OnPetEquipOperate", message, 4);
    // Both sides 0 must be refused before the replacement below, which would otherwise turn the
    // request into a move from the player to the player. An item of 0 names nothing to move.
    if (!source || !destination || !item || (*source == 0 && *destination == 0) || *item == 0)
    {
        return;
    }
    // The side left 0 is the player: putting on names the pet as destination, taking off as source.
    const uint64_t self = IRoleRegistry::CurrentSelfID();
    // With source 0 and destination 42 the item goes from the player to pet 42; with 42 and 0 it
    // comes back. Two non-zero sides are left as they are.
    if (*source == 0)
    {
        source = self;
    }
    if (*destination == 0)
    {
        destination = self;
    }
    auto request = NetworkProtocol::ItemMove::Create();
    request->src_role = *source;
    request->dst_role = *destination;
    // Container and site are parameters 2 and 3, read only after the GUIDs, of which the item's is
    // parameter 4. The site is signed, so a negative value keeps its sign.
    request->dst_container = message.Get<uint16_t>(2);
    request->dst_site = message.Get<int16_t>(3);
    request->item_guid = *item;
    Send(request);
}

// There is no look-up in m_PetMap, because a pet being taken out of the warehouse is not in that
// map. Parameter 1 is the target container.
void PetDataManager::OnRecvMovePetReq(const BaseMessage& message)
{
    const std::optional<uint64_t> guid = GuidParam("OnRecvMovePetReq", message, 0);
    if (!guid)
    {
        return;
    }
    auto request = NetworkProtocol::PetMove::Create();
    request->pet_guid = *guid;
    request->dst_container = message.Get<uint8_t>(1);
    Send(request);
}

void PetDataManager::OnAutoAddPointMsg(const BaseMessage& message)
{
    // All seven are required: the pet, the switch and five amounts. A shorter message is dropped
    // whole, so a partial plan is never sent.
    if (!HasParams(message, 7))
    {
        return;
    }
    const std::optional<uint64_t> guid = GuidParam("OnAutoAddPointMsg", message, 0);
    if (!guid)
    {
        return;
    }
    const int32_t autoSwitch = message.Get<int32_t>(1);
    int32_t amounts[5];
    // 64 bits wide, as five int32_t values can add up to more than an int32_t holds.
    int64_t sum = 0;
    for (int32_t i = 0; i < 5; ++i)
    {
        amounts[i] = message.Get<int32_t>(2 + i);
        sum += amounts[i];
    }
    // Switched off with a full plan: the server is told to forget the plan.
    if (autoSwitch == 0 && sum >= 6)
    {
        // With the switch at 0, amounts of 2, 1, 1, 1, 1 add up to 6 and go out as zeros, while 1,
        // 1, 1, 1, 1 add up to 5 and go out unchanged. With the switch on, the amounts are never
        // altered.
        std::fill(std::begin(amounts), std::end(amounts), 0);
    }
    auto request = NetworkProtocol::RoleAutoAddPoint::Create();
    // The message is the general one for roles; the pet's GUID goes into its role field.
    request->role_guid = *guid;
    request->auto_switch = static_cast<uint32_t>(autoSwitch);
    // The order str, int, vit, end, agi follows parameters 2 to 6 and must match the window's.
    request->str_add = amounts[0];
    request->int_add = amounts[1];
    request->vit_add = amounts[2];
    request->end_add = amounts[3];
    request->agi_add = amounts[4];
    Send(request);
}

// ---- the recommended auto-fight skill ----------------------------------------------------------------

uint16_t PetDataManager::ChooseRecommendAutoSkill(const SkillList& skills)
{
    // Returned unchanged when no entry qualifies, for example for an empty list, so callers get an
    // id in every case.
    uint16_t chosen = 1;
    uint32_t bestGrade = 0;
    for (const std::shared_ptr<skill_Info>& entry : skills)
    {
        if (entry == nullptr)
        {
            continue;
        }
        const std::shared_ptr<skill> row = skillDataPool::Instance().Get(entry->skill_id);
        // An id without a table row, or a skill of another type, is never recommended, however
        // high its grade.
        if (row == nullptr || row->Type != SKILL_TYPE_MANUAL)
        {
            continue;
        }
        // The grade: junior, senior, super, special, practice.
        const uint32_t grade = row->SubType;
        // A higher grade wins outright; at equal grade only a row with ClientChoose 1 replaces the
        // current choice. Grades 2, 2 and 1, with ClientChoose 1 on the second, choose the second.
        // If several rows of the best grade carry the mark, the last one wins. As bestGrade starts
        // at 0, a grade 0 skill needs the mark to be chosen.
        if (grade > bestGrade || (grade == bestGrade && row->ClientChoose == 1))
        {
            chosen = entry->skill_id;
            bestGrade = grade;
        }
    }
    return chosen;
}

void PetDataManager::SetPetRecommendAutoSkill(uint64_t petGuid)
{
    // Only a carried pet may change the auto skill; for any other GUID the present setting stays.
    if (!m_PetMap.contains(petGuid))
    {
        return;
    }
    const auto skills = m_mapPetSkills.find(petGuid);
    // A pet can be in m_PetMap before its skill list is there. Returning here keeps the fallback
    // id from replacing the setting just because the skills are unknown; a list that is present
    // but empty does set the fallback.
    if (skills == m_mapPetSkills.end() || skills->second == nullptr)
    {
        return;
    }
    // The true selects the pet's auto skill, so the player's own is left alone.
    FightDataManager::Instance().OnSetAutoFightSkill(ChooseRecommendAutoSkill(*skills->second), true);
}

} // namespace CorvaGame
