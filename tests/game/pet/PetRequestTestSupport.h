/*
 * Drives pet requests through the message bus and compares what comes out as short texts. Notify
 * gives a window's parameters to the bus, the manager sends or refuses, and Sent turns the
 * server's new frames into texts through RequestText. In the other direction OnRaised writes down
 * each recorded message and TakeRaised returns them after one more frame. Both readers consume
 * what they return, so a second call in a row gives an empty answer. The managers are shared
 * instances, which is why SetUp and TearDown both reset them.
 */
#pragma once
// A fresh pet manager on a client connected to a loopback game server, with the own role on an open
// map: carried pets fed through the pet notice, the windows' requests read back from the server's frames
// as texts, and the bus messages the manager raises recorded with their argument types.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/log/CDebug.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/net/WireReader.h"
#include "game/chat/ChatDataManager.h"
#include "game/fight/FightDataManager.h"
#include "game/pet/PetDataManager.h"
#include "game/role/core/FightState.h"
#include "game/role/core/RoleData.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/skills.h"
#include "tests/game/role/RoleServerTestSupport.h"

namespace PetRequestTest
{

using namespace NetworkProtocol;
using CorvaGame::GM;
using CorvaGame::NOTIFY;
using CorvaGame::PetDataManager;
using NetManagerSupport::Id;
using Platform::Runtime::Boxed;

// This is 2^32 + 5, so an id cut to 32 bits somewhere on the way would show up as 5.
constexpr uint64_t SelfId = 4294967301;

// A GUID of the pet kind (object type 1 in the top four bits).
constexpr uint64_t PetGuid(uint64_t n)
{
    // PetGuid(1) is 1152921504606846977. Keep n below 2^60, or it reaches into the type bits. Each
    // result lies above 2^53, so a double can't hold every one of them exactly.
    return (uint64_t{1} << 60) | n;
}

// "i32 1", "u64 42", "u16 7", or the value's text for other types.
inline std::string Typed(const Boxed& value)
{
    // The prefix keeps the argument's type in the comparison: an int32_t 1 gives "i32 1" and a
    // uint64_t 1 gives "u64 1", so a message raised with the wrong integer type fails a test even
    // when the number is right.
    if (const auto* v = value.PlainIf<int32_t>())
        return "i32 " + std::to_string(*v);
    if (const auto* v = value.PlainIf<uint64_t>())
        return "u64 " + std::to_string(*v);
    if (const auto* v = value.PlainIf<uint16_t>())
        return "u16 " + std::to_string(*v);
    return "'" + value.ToString() + "'";
}

class PetFixture : public CorvaTest::RoleServerFixture
{
protected:
    void SetUp() override
    {
        RoleServerFixture::SetUp();
        // The reset comes before Initialization so that the handlers belong to the new manager and
        // no pets or chat lines from an earlier test remain.
        PetDataManager::ResetInstanceForTests();
        CorvaGame::ChatDataManager::ResetInstanceForTests();
        Pets().Initialization();
        self = OpenMapWithSelf(SelfId);
        ASSERT_NE(self, nullptr);
        // Only these ids are recorded. A test that expects another message has to add its id here,
        // otherwise TakeRaised never shows it.
        for (int32_t id : {Id(GM::PetStarUpdate), Id(GM::PetLineupUpdate), Id(GM::PetAutoSkillUpdate),
                           Id(GM::PetShowUpdate), Id(NOTIFY::ShowMessageBubble)})
        {
            Bus().Register(id, CorvaFramework::OnMessage(this, &PetFixture::OnRaised));
        }
        Step();
        // Taken after the Step, so that frames and messages caused by opening the map are behind
        // the starting point and the first Sent or TakeRaised reports only the test's own.
        seen = server.Frames().size();
        raised.clear();
    }
    void TearDown() override
    {
        CorvaGame::FightState::SetFighting(false);
        PetDataManager::ResetInstanceForTests();
        CorvaGame::ChatDataManager::ResetInstanceForTests();
        skillDataPool::Instance().Clear();
        RoleServerFixture::TearDown();
    }

    static PetDataManager& Pets() { return PetDataManager::Instance(); }
    static CorvaFramework::MessageModule& Bus() { return *CorvaFramework::Modules::Message(); }

    // A carried pet of that kind, level and name, as the pet notice brings it.
    static PetDataManager::PetPtr AddPet(uint64_t guid, uint16_t type = 1, uint32_t level = 1,
                                         const std::string& name = "")
    {
        auto notice = PetInfoNtf::Create();
        notice->info = PET_INFO::Create();
        notice->info->guid = guid;
        // The mask cuts off the kind bits, so PetGuid(2) is named "pet2".
        notice->info->name = name.empty() ? "pet" + std::to_string(guid & 0xFFFF) : name;
        notice->info->role = SelfId;
        Pets().OnRecv_PetInfoNtf(*notice);
        PetDataManager::PetPtr pet = Pets().GetPetInfoByGUID(guid);
        // The notice built here carries neither type nor level, so both are set on the record the
        // manager hands back. If the manager did not take the pet, the caller gets null.
        if (pet != nullptr)
        {
            pet->type = type;
            pet->level = level;
        }
        return pet;
    }
    // A window's request, handled now.
    static void Notify(NOTIFY id, const std::vector<Boxed>& parameters)
    {
        Bus().SendImmediate(static_cast<int32_t>(id), parameters);
    }

    void OnRaised(const CorvaFramework::BaseMessage& message)
    {
        std::string text = std::to_string(message.ID());
        // Shows at most three arguments and stops at the first null one, so an argument after a
        // null or beyond the third does not appear in the text.
        for (int32_t i = 0; i < 3 && !message.Get(i).IsNull(); ++i)
        {
            text += " " + Typed(message.Get(i));
        }
        raised.push_back(text);
    }
    static std::string RaisedText(GM id, const std::string& args = "")
    {
        return std::to_string(Id(id)) + (args.empty() ? "" : " " + args);
    }
    // The messages raised so far (delivered by one more frame), then forgotten.
    std::vector<std::string> TakeRaised()
    {
        // Raised messages wait for the next frame, unlike requests sent with Notify. Without this
        // Step a message raised just before would turn up in a later call.
        Step();
        std::vector<std::string> taken;
        taken.swap(raised);
        return taken;
    }

    // The requests the server took since the last call, as texts; empty when none. A pet move of the
    // largest GUID marks the end.
    std::vector<std::string> Sent()
    {
        // The marker must match, letter for letter, what RequestText makes of the move sent below.
        // It also relies on the manager sending a move for a pet that isn't carried; if moves were
        // refused, the marker would never reach the server. Tests must not send this same move
        // themselves.
        const std::string marker = "move 18446744073709551615 255";
        Notify(NOTIFY::PetMove, {Boxed(std::string("18446744073709551615")), Boxed(255)});
        return RequestsBeforeMarker(marker, seen, &RequestText);
    }

    static std::string Join(const auto& values)
    {
        // No space follows the comma, so an array stays one word in the request's text: [77,78].
        std::string text = "[";
        for (size_t i = 0; i < values.size(); ++i)
        {
            text += (i == 0 ? "" : ",") + std::to_string(values[i]);
        }
        return text + "]";
    }
    template <class... T> static std::string Words(const std::string& head, const T&... values)
    {
        std::string text = head;
        ((text += " " + Word(values)), ...);
        return text;
    }
    static std::string Word(const std::string& value) { return value; }
    // std::to_string promotes bool and byte-sized values to int, so true reads "1" and a byte of
    // 65 reads "65", not "A". Strings take the overload above and stay as they are.
    template <class T> static std::string Word(const T& value) { return std::to_string(value); }

    static std::string RequestText(const CorvaTest::ClientFrame& frame)
    {
        CorvaFramework::WireReader reader(frame.body);
        switch (frame.protocolId)
        {
        case PetAddPointReq::protocolid:
        {
            const auto r = PetAddPointReq::FromStream(reader);
            return Words("addpoint", r->pet_guid, r->role_point_str, r->role_point_int, r->role_point_vit,
                         r->role_point_end, r->role_point_agi);
        }
        case PetRenameReq::protocolid:
        {
            const auto r = PetRenameReq::FromStream(reader);
            return Words("rename", r->pet_guid, r->pet_name);
        }
        case PetSelectFightReq::protocolid:
        {
            const auto r = PetSelectFightReq::FromStream(reader);
            return Words("fight", r->pet_guid, r->fight);
        }
        case PetSlotUnlcokReq::protocolid:
            // The window passes a slot number but the request has no fields. The second text would
            // reveal any bytes that were sent along.
            return frame.body.empty() ? "unlock" : "unlock with a body";
        case ReleasePetReq::protocolid:
            return Words("release", ReleasePetReq::FromStream(reader)->pet_guid);
        case PetLockReq::protocolid:
            return Words("lock", PetLockReq::FromStream(reader)->pet_guid);
        case ShowPetReq::protocolid:
        {
            const auto r = ShowPetReq::FromStream(reader);
            return Words("show", r->pet_guid, r->show_state);
        }
        case PetHatchReq::protocolid:
        {
            const auto r = PetHatchReq::FromStream(reader);
            return Words("hatch", r->pet_egg_guid, r->item_guid);
        }
        case PetTrainReq::protocolid:
        {
            const auto r = PetTrainReq::FromStream(reader);
            return Words("train", r->pet_guid, r->type, r->item_guid, r->item_num, r->bind_skill_id);
        }
        case PetMergeReq::protocolid:
        {
            const auto r = PetMergeReq::FromStream(reader);
            // The count is printed next to both arrays, so a num that disagrees with their lengths
            // is visible, as in "1 [77] [1]" when they agree.
            return Words("merge", r->main_pet_guid, r->side_pet_guid, r->type, r->num,
                         Join(r->item_guid_array), Join(r->item_num_array));
        }
        case PetPreBlendReq::protocolid:
        {
            const auto r = PetPreBlendReq::FromStream(reader);
            // The item comes before the type here, while the window passes the type first:
            // parameters 3 and "77" read "77 3".
            return Words("preblend", r->main_pet_guid, r->side_pet_guid, r->item_guid, r->type);
        }
        case ItemMove::protocolid:
        {
            const auto r = ItemMove::FromStream(reader);
            return Words("itemmove", r->src_role, r->dst_role, r->dst_container, r->dst_site, r->item_guid);
        }
        case PetMove::protocolid:
        {
            const auto r = PetMove::FromStream(reader);
            return Words("move", r->pet_guid, r->dst_container);
        }
        case RoleAutoAddPoint::protocolid:
        {
            const auto r = RoleAutoAddPoint::FromStream(reader);
            return Words("auto", r->role_guid, r->auto_switch, r->str_add, r->int_add, r->vit_add, r->end_add,
                         r->agi_add);
        }
        case AutoFightSkillSetReq::protocolid:
        {
            const auto r = AutoFightSkillSetReq::FromStream(reader);
            return Words("autoskill", r->open_switch, r->skill_id, r->pet_skill_id);
        }
        default:
            // Frames of other kinds have no text. A test for a new request needs its own case
            // above before Sent can show its fields.
            return "";
        }
    }
    CorvaGame::Role* self = nullptr;
    // Position in the server's frame list up to which frames have been dealt with; it carries over
    // from one Sent call to the next.
    size_t seen = 0;
    std::vector<std::string> raised;
};

} // namespace PetRequestTest
