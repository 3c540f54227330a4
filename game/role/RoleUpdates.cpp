/*
 * Takes the game server's role messages and writes them into the role objects the client holds.
 * Install binds the handlers to their protocol ids; a handler then looks up its role by GUID, or
 * the own role through Self, and returns quietly when the role or the component it needs is
 * missing. Array counts are cut to what the arrays hold, the tiles of MoveNtf and MoveAck are
 * tested against the current map, and attribute ids against their enumeration. JSON custom data is
 * read whole before the role manager gets it, so a value that does not read leaves nothing half
 * applied.
 */
#include "game/role/RoleUpdates.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/GameMessageIds.h"
#include "framework/serialization/JsonSerializerUtility.h"
#include "game/app/Managers.h"
#include "game/app/PlayerTextGate.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/role/base/RoleUtility.h"
#include "game/role/base/ShareObjectUtility.h"
#include "game/role/core/FeatureSupport.h"
#include "game/role/core/FightState.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleController.h"
#include "game/role/core/RoleCustomNotices.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RoleNeighbours.h"
#include "game/role/core/RolePathfinding.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/GameScene.h"
#include "game/world/scene/GameSceneSlot.h"
#include "platform/runtime/BoxedDictionary.h"
#include "platform/runtime/BoxedList.h"
#include "protocol/messages/ClientGSMessages.h"
#include "protocol/messages/GridPosition.h"
#include "tables/world.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using CorvaFramework::ReceivedValueLine;
using Platform::Runtime::Boxed;
using Platform::Runtime::BoxedDictionary;

namespace
{

using FeatureSupport::Raise;

// A missing role manager and an unknown GUID both give null, so callers need just one check.
Role* FindRole(uint64_t guid)
{
    RoleManager* roles = Managers::Role();
    return roles != nullptr ? roles->GetRole(guid, false) : nullptr;
}

using FeatureSupport::Self;

// The current map's tile columns and rows; none without a map.
std::pair<int32_t, int32_t> MapTiles()
{
    const GameScene* scene = GameSceneSlot::Current();
    return scene != nullptr ? std::pair{scene->LogicSizeX(), scene->LogicSizeZ()} : std::pair{0, 0};
}

// The client row of a server tile of the current map; none outside the grid.
std::optional<int32_t> ClientRowOnMap(int64_t x, int64_t serverRow)
{
    const auto [columns, rows] = MapTiles();
    // The row is converted first because the inside test works on client rows. Both coordinates
    // come in as 64-bit values and pass this test before a caller builds a Tile from them.
    const std::optional<int32_t> row = NetworkProtocol::GridPosition::ToClientRow(serverRow, rows);
    if (!row || !NetworkProtocol::GridPosition::IsInside(x, *row, columns, rows))
    {
        return std::nullopt;
    }
    return row;
}

// A count the server sends beside its arrays: never more entries than the arrays hold.
template <class... Arrays> std::size_t Entries(std::size_t count, const Arrays&... arrays)
{
    // With a count of 5 and arrays of 3 and 4 entries the result is 3, so one index is valid in
    // all the arrays. Entries past the count are ignored even when the arrays are longer.
    return std::min({count, arrays.size()...});
}

// ---- custom data in JSON ------------------------------------------------------------------------------

// A JSON object's member as a number of the type; a member that is missing or null reads as 0, one that
// is no number of that range fails the value.
template <class T> T Number(const BoxedDictionary& object, const char* name)
{
    const Boxed* value = object.Find(Boxed(std::string(name)));
    // A caller cannot tell a missing member from one sent as 0.
    return value == nullptr || value->IsNull() ? T{} : value->ConvertTo<T>();
}

// Throws both for text that does not decode and for JSON that is no object, such as a bare number,
// so the result is never null. Callers run under ActOn, which turns the exception into a log line.
std::shared_ptr<BoxedDictionary> JsonObject(const std::string& text)
{
    bool success = true;
    const Boxed json =
        CorvaFramework::JsonSerializerUtility::Decode(std::optional<std::string_view>(text), success);
    std::shared_ptr<BoxedDictionary> object = success ? json.AsDictionary() : nullptr;
    if (object == nullptr)
    {
        throw std::runtime_error("not a JSON object");
    }
    return object;
}

// The owned list; none when "all" is absent or null.
std::optional<std::vector<EachClothInfo>> OwnedList(const BoxedDictionary& object)
{
    std::vector<EachClothInfo> owned;
    const Boxed* all = object.Find(Boxed(std::string("all")));
    const auto list = all != nullptr ? all->AsList() : nullptr;
    // An empty list is not the same as no list: it goes on and returns an engaged optional with no
    // entries, which the readers below record as hasAll.
    if (list == nullptr)
    {
        return std::nullopt;
    }
    owned.reserve(list->Count());
    for (std::size_t i = 0; i < list->Count(); ++i)
    {
        const auto entry = list->At(i).AsDictionary();
        if (entry == nullptr)
        {
            // One bad entry fails the whole key rather than being dropped, so a shortened list is
            // never taken for the full one.
            throw std::runtime_error("an owned entry is not an object");
        }
        owned.push_back({Number<int32_t>(*entry, "id"), Number<int32_t>(*entry, "last_time")});
    }
    return owned;
}

// Empty text is a valid value here and gives a default info, which ActOn still hands to the role
// manager. Text that is present must be a JSON object, or the read throws. The hasAll flag keeps
// "no list sent" apart from "owns nothing", since the vector is empty in both cases.
RoleAllClothInfo ReadClothes(const std::string& text)
{
    RoleAllClothInfo info;
    if (text.empty())
    {
        return info;
    }
    const auto object = JsonObject(text);
    info.dressed_id = Number<int32_t>(*object, "dressed_id");
    std::optional<std::vector<EachClothInfo>> owned = OwnedList(*object);
    info.hasAll = owned.has_value();
    info.all = std::move(owned).value_or(std::vector<EachClothInfo>{});
    return info;
}

// Follows the same rules as ReadClothes for empty text and for the owned list, with the wing's
// level, grade and experience read besides. These three read as 0 when the object lacks them.
RoleAllWingInfo ReadWings(const std::string& text)
{
    RoleAllWingInfo info;
    if (text.empty())
    {
        return info;
    }
    const auto object = JsonObject(text);
    info.dressed_id = Number<int32_t>(*object, "dressed_id");
    info.level = Number<int32_t>(*object, "level");
    info.grade = Number<int32_t>(*object, "grade");
    info.exp = Number<int32_t>(*object, "exp");
    std::optional<std::vector<EachClothInfo>> owned = OwnedList(*object);
    info.hasAll = owned.has_value();
    info.all = std::move(owned).value_or(std::vector<EachClothInfo>{});
    return info;
}

// Has no case for empty text, unlike the two readers above, because OnRecv_ObjCustomNtf drops an
// empty value before it gets here.
PasturePetInfo ReadPasturePet(const std::string& text)
{
    const auto object = JsonObject(text);
    PasturePetInfo info;
    info.place_time = Number<int64_t>(*object, "place_time");
    info.max_place_time = Number<int64_t>(*object, "max_place_time");
    info.player_guid = Number<uint64_t>(*object, "player_guid");
    return info;
}

// Reads one key's value and hands it on; a value that does not read is logged and only its key skipped.
template <class Read, class Act> void ActOn(const char* key, const std::string& text, Read read, Act act)
{
    try
    {
        // The read finishes before act starts, so a value that fails halfway reaches nobody. An
        // exception thrown by act itself is caught here too and logged under the same key.
        act(read(text));
    }
    catch (const std::exception& error)
    {
        // The callers pass different lambdas, so each has its own instantiation of this template
        // and with it its own static line.
        static ReceivedValueLine s_unread;
        s_unread.Error("ObjCustomNtf: \"{0}\" skipped: {1}", key, error.what());
    }
}

// The attribute values of a role in sight, in order; an id beyond its enumeration is skipped.
template <class Message>
void SetAttributes(const char* notice, uint64_t guid, const Message& protocol, uint16_t end)
{
    // A GUID that is no role's is not looked up at all. When nothing is found the function just
    // returns, and the calling handler still goes on to its hooks.
    Role* role = ShareObjectUtility::IsRole(guid) ? FindRole(guid) : nullptr;
    RoleAttribute* attributes = role != nullptr ? role->Attribute() : nullptr;
    if (attributes == nullptr)
    {
        return;
    }
    const std::size_t count = Entries(protocol.num, protocol.attr_name, protocol.attr_value);
    for (std::size_t i = 0; i < count; ++i)
    {
        const uint16_t id = protocol.attr_name[i];
        // The end is exclusive: with an end of 10, id 9 is set and id 10 is logged. The check must
        // come before Set, since the id is taken from the message unchanged.
        if (id >= end)
        {
            static ReceivedValueLine s_noAttribute;
            s_noAttribute.Error("{0}: attribute {1} of {2} is no attribute", notice, id, guid);
            // Only this entry is passed over; the valid ones after it are still set.
            continue;
        }
        attributes->Set(id, protocol.attr_value[i]);
    }
}

} // namespace

void RoleUpdates::OnRecv_MoveNtf(NetworkProtocol::MoveNtf& protocol)
{
    // The controller is what walks the role, so a role without one is treated like a role not in
    // sight.
    Role* role = FindRole(protocol.guid);
    if (role == nullptr || role->Controller() == nullptr)
    {
        return;
    }
    const RoleNeighbours& neighbours = RoleNeighbours::Current();
    // The own role is left out of this test, so a notice that moves the player is never dropped as
    // a team member's.
    if (!role->IsSelf() && neighbours.IsTeamMember(protocol.guid))
    {
        // Members walking with the player follow their team mover, not these notices.
        const RoleData* data = role->Data();
        const Role* self = Self();
        const RoleData* own = self != nullptr ? self->Data() : nullptr;
        // A member who has left the team for a while walks alone and needs the notice, but a robot
        // guard counts as present even then. A member without data counts as absent, and so is
        // moved by the notice.
        const bool present = data != nullptr && (!data->IsTempLeaveTeam() || data->IsRobotGuard());
        // The player counts as walking with the team when in one and not temporarily away, or when
        // the neighbours report a team walk without a team state. The second case needs no own
        // role data.
        const bool walkingTogether = (own != nullptr && own->IsHasTeam() && !own->IsTempLeaveTeam()) ||
                                     neighbours.SelfTeamMovesWithoutTeamState();
        if (present && walkingTogether)
        {
            return;
        }
    }
    const SceneDefine::SceneState state = neighbours.SceneState();
    // This is a range test on the order of the enumerators: a state from LoadBaseScene up to
    // Running lets the walk start. Adding or moving a SceneState value can change which states
    // pass.
    if (state < SceneDefine::SceneState::LoadBaseScene || state > SceneDefine::SceneState::Running)
    {
        return;
    }
    const std::optional<int32_t> row = ClientRowOnMap(protocol.dst_x, protocol.dst_y);
    if (!row)
    {
        static ReceivedValueLine s_offMap;
        const auto tiles = MapTiles();
        s_offMap.Error("MoveNtf: ({0},{1}) of {2} is outside the map's {3} x {4} tiles", protocol.dst_x,
                       protocol.dst_y, protocol.guid, tiles.first, tiles.second);
        return;
    }
    // For the own role the scene manager's flag is dealt with before the new walk starts; other
    // roles do not touch it. A missing scene manager does not hold up the walk.
    if (role->IsSelf())
    {
        if (GameSceneManager* sceneManager = Managers::Scene())
        {
            sceneManager->CancleAutoMoveFlagOnce();
        }
    }
    // The column is used as sent, while the row is the converted client row and not dst_y.
    role->Controller()->StartAutoMove(CorvaFramework::Tile{protocol.dst_x, *row}, true);
}

void RoleUpdates::OnRecv_MoveAck(NetworkProtocol::MoveAck& protocol)
{
    // The server stops the own role's walk for good with this code.
    constexpr uint16_t ERR_ROLE_STOP = 20005;
    // A refused step the walk may be resumed after.
    constexpr uint16_t ERR_MOVEFAIL = 27;
    Role* self = Self();
    RolePathfinding* pathfinding = self != nullptr ? self->Pathfinding() : nullptr;
    if (pathfinding == nullptr)
    {
        return;
    }
    // The tile is checked before the return code, so an answer off the map neither confirms a step
    // nor stops the walk.
    const std::optional<int32_t> row = ClientRowOnMap(protocol.dst_x, protocol.dst_y);
    if (!row)
    {
        static ReceivedValueLine s_offMap;
        s_offMap.Error("MoveAck: ({0},{1}) is outside the map", protocol.dst_x, protocol.dst_y);
        return;
    }
    const int32_t rows = MapTiles().second;
    if (protocol.ret == 0)
    {
        // An accepted step goes to the pathfinding with the index from the message and ends here;
        // what follows handles refusals only.
        pathfinding->OnSynSuccess(CorvaFramework::Tile{protocol.dst_x, *row}, protocol.idx);
        return;
    }
    if (RoleModel* model = self->Model())
    {
        model->SetGrid(protocol.dst_x, protocol.dst_y);
    }
    // The code decides whether the walk may go on. With 20005 the pathfinding is not asked and the
    // walk stops. With 27 it is asked, and the walk goes on if it answers true. Other codes, such
    // as 5, are logged and stop the walk.
    if (protocol.ret == ERR_ROLE_STOP)
    {
        CDebug::Log("自己被强制停止移动！");
    }
    else
    {
        CDebug::Log("自己移动失败Ret:{0},idx={1}, rstProtocol.dst_xy:{2},{3}({4})", protocol.ret,
                    protocol.idx, protocol.dst_x, *row, rows);
        // The order of the two conditions matters: OnParseMoveFailException is called for
        // ERR_MOVEFAIL alone, and a true result must skip the StopMove below.
        if (protocol.ret == ERR_MOVEFAIL && pathfinding->OnParseMoveFailException())
        {
            return;
        }
    }
    if (RoleController* controller = self->Controller())
    {
        controller->StopMove(true);
    }
}

void RoleUpdates::OnRecv_RoleAppNtf(NetworkProtocol::RoleAppNtf& protocol)
{
    Role* role = FindRole(protocol.player_guid);
    if (role == nullptr)
    {
        return;
    }
    // The role takes in the notice first, and the fight state is refreshed after it. That refresh
    // is for the own role alone, with any nonzero flag counting as fighting.
    role->OnRoleAppNtf(protocol);
    if (ShareObjectUtility::IsSelf(protocol.player_guid))
    {
        FightState::RefreshFightState(protocol.fight_flag != 0);
    }
}

void RoleUpdates::OnRecv_RoleAttrNtf(NetworkProtocol::RoleAttrNtf& protocol)
{
    // A pet's and a guard's attributes also go to their managers, whether or not a scene role shows
    // them.
    SetAttributes("RoleAttrNtf", protocol.role_guid, protocol,
                  static_cast<uint16_t>(RoleAttribute::role_attr::role_attr_max));
    // The hooks run after SetAttributes, so one that reads the role's attributes finds the new
    // values. This one takes no arguments and is called for any attribute notice of the own role,
    // whichever ids it carries. An unset hook is skipped.
    if (ShareObjectUtility::IsSelf(protocol.role_guid))
    {
        if (const auto& bagSizes = RoleCustomHooks::Current().OnSelfRoleAttrNtf)
        {
            bagSizes();
        }
    }
    if (ShareObjectUtility::IsGuard(protocol.role_guid))
    {
        if (const auto& guard = RoleCustomHooks::Current().OnGuardAttrNtf)
        {
            // The hook gets the message as received: ids that SetAttributes skipped are still in
            // it, and its count is not cut to the arrays. The same holds for the pet hooks here
            // and in OnRecv_RoleAttrExtNtf.
            guard(protocol);
        }
    }
    if (ShareObjectUtility::IsPet(protocol.role_guid))
    {
        if (const auto& pet = RoleCustomHooks::Current().RecvPetAttr)
        {
            pet(protocol.role_guid, protocol);
        }
    }
}

void RoleUpdates::OnRecv_RoleAttrExtNtf(NetworkProtocol::RoleAttrExtNtf& protocol)
{
    // The ids are checked against the extended enumeration, which is separate from the one in
    // OnRecv_RoleAttrNtf, so the same number can be valid in one notice and not in the other.
    SetAttributes("RoleAttrExtNtf", protocol.player_guid, protocol,
                  static_cast<uint16_t>(RoleAttribute::role_attr_ext::role_attr_ext_max));
    if (ShareObjectUtility::IsPet(protocol.player_guid))
    {
        if (const auto& pet = RoleCustomHooks::Current().RecvPetAttrExt)
        {
            pet(protocol.player_guid, protocol);
        }
    }
}

void RoleUpdates::OnRecv_RoleSpouseInfoNtf(NetworkProtocol::RoleSpouseInfoNtf& protocol)
{
    if (Role* self = Self(); self != nullptr && self->Data() != nullptr)
    {
        self->Data()->SetSpouseName(protocol.spouse_name);
    }
}

void RoleUpdates::OnRecv_RoleTitleInfoNtf(NetworkProtocol::RoleTitleInfoNtf& protocol)
{
    Role* self = Self();
    RoleData* data = self != nullptr ? self->Data() : nullptr;
    if (data == nullptr)
    {
        return;
    }
    // Titles are stored twice: one by one through SetTitle and as a list of new records, so both
    // must be filled from the same row. A null row is left out of both, and a count of 0 sets an
    // empty list.
    RoleData::TitleRows list;
    const std::size_t count = Entries(protocol.num, protocol.title_infos);
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto& info = protocol.title_infos[i];
        if (info == nullptr)
        {
            continue;
        }
        data->SetTitle(info->id, info->type, info->name);
        auto record = std::make_shared<title>();
        record->Id = info->id;
        record->Type = info->type;
        record->Name = info->name;
        list.push_back(std::move(record));
    }
    data->SetTitleList(std::move(list));
    // Set last, when both stores already hold the received rows.
    data->SetCurrentTitle(protocol.cur_title_id);
}

void RoleUpdates::OnRecv_BuffUpdateNtf(NetworkProtocol::BuffUpdateNtf& protocol)
{
    Role* role = FindRole(protocol.role_guid);
    RoleData* data = role != nullptr ? role->Data() : nullptr;
    if (data == nullptr)
    {
        return;
    }
    constexpr uint16_t Removal = 2;
    const std::size_t count = Entries(protocol.buff_num, protocol.buff_list);
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto& entry = protocol.buff_list[i];
        if (entry == nullptr)
        {
            continue;
        }
        // The update type belongs to the notice and not to the entry, so one notice either removes
        // all its buffs or sets them all. Any type other than 2 sets. A removal needs nothing but
        // the id.
        if (protocol.update_type == Removal)
        {
            data->BuffData().Remove(entry->id);
            continue;
        }
        buff_info buff;
        buff.host = entry->host;
        buff.id = entry->id;
        buff.start_time = entry->start_time;
        buff.param = entry->param;
        data->BuffData().Set(entry->id, buff);
    }
    // Raised once after the loop, so listeners see the finished buff data and not a state in
    // between. It is raised even if the notice held no usable entry.
    if (role->IsSelf())
    {
        Raise(GM::NormalBuffUpdata);
    }
}

void RoleUpdates::OnRecv_RoleTalkNtf(NetworkProtocol::RoleTalkNtf& protocol)
{
    // The bubble needs the role's type, so words from a role that is not found are dropped.
    const Role* role = FindRole(protocol.role_guid);
    const auto& bubble = RoleNeighbours::Current().SetRoleBubbleChat;
    if (role != nullptr && bubble)
    {
        // A player's words go up as rich text: escaped like every other text a player wrote.
        const bool playerWrote = ShareObjectUtility::IS_PLAYER_GUID(protocol.role_guid);
        bubble(std::to_string(protocol.role_guid), playerWrote ? PlayerTextGate::Pass(protocol.msg) : protocol.msg,
               role->RoleType());
    }
}

void RoleUpdates::OnRecv_PlayerCustomAck(NetworkProtocol::PlayerCustomAck& protocol)
{
    if (Role* self = Self(); self != nullptr && self->Data() != nullptr)
    {
        self->Data()->OnRecv_PlayerCustomAck(protocol);
    }
}

void RoleUpdates::OnRecv_ObjCustomNtf(NetworkProtocol::ObjCustomNtf& protocol)
{
    Platform::Runtime::OrderedDictionary<std::string, int32_t> ints;
    Platform::Runtime::OrderedDictionary<std::string, std::string> texts;
    // Without info both dictionaries stay empty, and none of the keys below is found.
    if (protocol.info != nullptr)
    {
        RoleUtility::ParseCustomInfo(protocol.info->buf, protocol.info->num, ints, texts);
    }
    RoleManager* roles = Managers::Role();
    if (roles == nullptr)
    {
        return;
    }
    const uint64_t guid = protocol.obj_guid;
    // Gives a pointer into texts, or null when the key was not sent. The pointers stay good
    // because texts is not changed after parsing.
    const auto text = [&texts](const char* key) { return texts.Find(std::string(key)); };
    // Clothes and wings are passed on even when their text is empty, because their readers turn
    // that into a default info. The other keys are ignored when empty. The keys do not depend on
    // each other: clothes that fail to read do not hold back the wings.
    if (const std::string* clothes = text("clothes"))
    {
        ActOn("clothes", *clothes, ReadClothes,
              [&](const RoleAllClothInfo& info) { roles->OnObjClothInfoUpdate(guid, info); });
    }
    if (const std::string* effects = text("RoleEffect"); effects != nullptr && !effects->empty())
    {
        // The effect text is handed over as it came, with no JSON reading here; the animation and
        // the guard quality effect are treated the same way.
        roles->OnObjCustomNtf(guid, *effects);
    }
    if (const std::string* wings = text("wings"))
    {
        ActOn("wings", *wings, ReadWings,
              [&](const RoleAllWingInfo& info) { roles->OnObjWingInfoUpdate(guid, info); });
    }
    if (const std::string* animation = text("RoleAnimation"); animation != nullptr && !animation->empty())
    {
        roles->OnObjPlayAnimNtf(guid, *animation);
    }
    if (const std::string* quality = text("GuardQualityEffect"); quality != nullptr && !quality->empty())
    {
        roles->OnObjGuardQualityEffectUpdate(guid, *quality);
    }
    if (const std::string* pet = text("AssociatedPasturePet"); pet != nullptr && !pet->empty())
    {
        ActOn("AssociatedPasturePet", *pet, ReadPasturePet,
              [&](const PasturePetInfo& info) { roles->OnPasturePetInfoUpdate(guid, info); });
    }
}

void RoleUpdates::OnRecv_TeamMoveNtf(NetworkProtocol::TeamMoveNtf& protocol)
{
    Role* self = Self();
    RolePathfinding* pathfinding = self != nullptr ? self->Pathfinding() : nullptr;
    // Only the pair "no team" and "moves without a team state" turns the notice away. With a team
    // the walk is followed whatever the second says, and without a team it is followed if the
    // second is false.
    if (pathfinding == nullptr || self->Data() == nullptr ||
        (!self->Data()->IsHasTeam() && RoleNeighbours::Current().SelfTeamMovesWithoutTeamState()))
    {
        return;
    }
    // Entries off the loaded grid are taken as sent: a search clamps a goal onto the grid, and a read of
    // the grid outside the map answers a wall.
    const std::size_t count = Entries(protocol.num, protocol.dst_x, protocol.dst_y);
    // The count fits both coordinate arrays, so the pathfinding can index them together up to it.
    pathfinding->OnSelfTeamMove(static_cast<int>(count), protocol.dst_x, protocol.dst_y);
}

void RoleUpdates::OnRecv_RoleColorAck(NetworkProtocol::RoleColorAck& protocol)
{
    if (protocol.result == 0)
    {
        return;
    }
    CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message();
    // A pet's GUID marks the answer as the pet's; it returns before the own role's dye plans are
    // touched.
    if (protocol.pet_guid != 0)
    {
        if (bus != nullptr)
        {
            bus->Send(GM::RoleDyeColAck, protocol.pet_guid);
            bus->Send(NOTIFY::ShowMessageBubble, std::string("染色成功"));
        }
        return;
    }
    Role* self = Self();
    if (self == nullptr || self->Data() == nullptr)
    {
        return;
    }
    // The plans are stored before the messages go out, so a listener that reads them gets the new
    // colours. They are stored even when there is no message module.
    self->Data()->SetRoleDyeIDPlan1(protocol.color_plan1);
    self->Data()->SetRoleDyeIDPlan2(protocol.color_plan2);
    if (bus != nullptr)
    {
        // Sent without an argument for the own role, whereas the pet's case above sends the GUID
        // along; listeners have to cope with both forms.
        bus->Send(GM::RoleDyeColAck);
        bus->Send(NOTIFY::ShowMessageBubble, std::string("染色成功"));
    }
}

// A handler receives nothing until it has a row here, so a new one needs its message's protocolid
// paired with it.
void RoleUpdates::Install()
{
    using namespace NetworkProtocol;
    GameServerRouting::Install<MoveNtf::protocolid>("role", &RoleUpdates::OnRecv_MoveNtf);
    GameServerRouting::Install<MoveAck::protocolid>("role", &RoleUpdates::OnRecv_MoveAck);
    GameServerRouting::Install<RoleAppNtf::protocolid>("role", &RoleUpdates::OnRecv_RoleAppNtf);
    GameServerRouting::Install<RoleAttrNtf::protocolid>("role", &RoleUpdates::OnRecv_RoleAttrNtf);
    GameServerRouting::Install<RoleAttrExtNtf::protocolid>("role", &RoleUpdates::OnRecv_RoleAttrExtNtf);
    GameServerRouting::Install<RoleSpouseInfoNtf::protocolid>("role", &RoleUpdates::OnRecv_RoleSpouseInfoNtf);
    GameServerRouting::Install<RoleTitleInfoNtf::protocolid>("role", &RoleUpdates::OnRecv_RoleTitleInfoNtf);
    GameServerRouting::Install<BuffUpdateNtf::protocolid>("role", &RoleUpdates::OnRecv_BuffUpdateNtf);
    GameServerRouting::Install<RoleTalkNtf::protocolid>("role", &RoleUpdates::OnRecv_RoleTalkNtf);
    GameServerRouting::Install<PlayerCustomAck::protocolid>("role", &RoleUpdates::OnRecv_PlayerCustomAck);
    GameServerRouting::Install<ObjCustomNtf::protocolid>("role", &RoleUpdates::OnRecv_ObjCustomNtf);
    GameServerRouting::Install<TeamMoveNtf::protocolid>("role", &RoleUpdates::OnRecv_TeamMoveNtf);
    GameServerRouting::Install<RoleColorAck::protocolid>("role", &RoleUpdates::OnRecv_RoleColorAck);
}

} // namespace CorvaGame
