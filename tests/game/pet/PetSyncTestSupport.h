/*
 * Builds pet notices and table rows for tests and takes them to the pet manager by two routes.
 * AddPet hands a notice straight to the manager's handler, while Receive sends a frame from the
 * loopback server and pumps the client until it has been handled. What the manager raises on the
 * bus is recorded, and a test reads it with TakeRaised after acting. The managers, hooks and table
 * pools are shared by the whole process, so state is reset around a test in both SetUp and
 * TearDown.
 */
#pragma once
// A fresh pet manager on a client connected to a loopback game server, with the own role on an open map,
// the pet's routing rows and role hooks installed, pet, skill and item rows, and the bus messages it
// raises recorded as (id, text arguments) by the network fixture.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "game/chat/ChatDataManager.h"
#include "game/item/ItemData.h"
#include "game/item/ItemDataManager.h"
#include "game/item/ItemPools.h"
#include "game/pet/PetDataManager.h"
#include "game/role/core/RoleCustomNotices.h"
#include "game/role/core/RoleNeighbours.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/settings_game.h"
#include "tables/skills.h"
#include "tests/game/item/ItemTestSupport.h"
#include "tests/game/role/RoleServerTestSupport.h"

namespace PetTest
{

using namespace NetworkProtocol;
using CorvaGame::GM;
using CorvaGame::NOTIFY;
using CorvaGame::PetDataManager;
using NetManagerSupport::Id;
using NetManagerSupport::Raised;
using container_type = CorvaGame::Logic_define::container_type;

// 2^32 + 5, so it needs more than 32 bits: a role GUID cut to 32 bits on its way would read as 5
// and no longer match.
constexpr uint64_t SelfId = 4294967301;

// A GUID of the pet kind (object type 1 in the top four bits).
constexpr uint64_t PetGuid(uint64_t n)
{
    // n has to stay below 2^60, or it would run into the kind bits. PetGuid(5) is
    // 0x1000000000000005.
    return (uint64_t{1} << 60) | n;
}

inline void AddPetRow(uint16_t id, uint8_t type, uint32_t carryLevel, uint32_t model = 0, uint8_t scale = 100)
{
    auto row = std::make_shared<pet>();
    row->Id = id;
    row->Name = "P" + std::to_string(id);
    row->KeyName = "pet" + std::to_string(id);
    row->Level = 1;
    row->Type = type;
    row->CarryLevel = carryLevel;
    row->Model = model;
    row->MScale = scale;
    // The second key is the level and has to agree with row->Level above.
    petDataPool::Instance().Add(id, 1, row);
}

inline void AddSkillRow(uint16_t id, uint8_t subType)
{
    auto row = std::make_shared<skill>();
    row->Id = id;
    row->SubType = subType;
    skillDataPool::Instance().Add(id, row);
}

inline PetInfoNtf::Ptr PetNotice(uint64_t guid, uint8_t container, const std::string& name = "Pet")
{
    auto notice = PetInfoNtf::Create();
    notice->info = PET_INFO::Create();
    notice->info->guid = guid;
    notice->info->name = name;
    notice->info->role = SelfId;
    notice->info->container_type = container;
    notice->info->role_up_exp = 500;
    notice->info->life_time = 9;
    notice->info->custom = CUSTOM_INFO::Create();
    return notice;
}

inline RoleAttrNtf::Ptr Attributes(uint64_t guid, std::vector<uint16_t> names, std::vector<int32_t> values)
{
    auto notice = RoleAttrNtf::Create();
    notice->role_guid = guid;
    // Taken before the move below, after which the size of names can no longer be relied on. The
    // count covers the names alone, so callers pass as many values as names.
    notice->num = static_cast<uint16_t>(names.size());
    notice->attr_name = std::move(names);
    notice->attr_value = std::move(values);
    return notice;
}

// The entries differ in skill_id alone. An empty id list gives a notice with num 0, which Receive
// uses as its marker.
inline PetSkillListNtf::Ptr SkillNotice(uint64_t guid, const std::vector<uint16_t>& ids)
{
    auto notice = PetSkillListNtf::Create();
    notice->pet_guid = guid;
    notice->num = static_cast<uint16_t>(ids.size());
    for (const uint16_t id : ids)
    {
        auto entry = SKILL_INFO::Create();
        entry->skill_id = id;
        entry->skill_lv = 99;
        entry->bout_cd = 2;
        entry->time_cd = 3;
        entry->skill_status = 1;
        notice->info.push_back(std::move(entry));
    }
    return notice;
}

inline PetAppearNtf::Ptr AppearNotice(uint64_t guid, uint16_t templateId, uint64_t master)
{
    auto notice = PetAppearNtf::Create();
    notice->pet_guid = guid;
    notice->template_id = templateId;
    notice->name = "Shown";
    notice->ghost = 1;
    notice->dst_x = 501;
    notice->dst_y = 376;
    notice->dye = DYE_INFO::Create();
    notice->dye->color_plan1 = 3;
    notice->dye->color_plan2 = 4;
    notice->master_guid = master;
    return notice;
}

class PetFixture : public CorvaTest::RoleServerFixture
{
protected:
    void SetUp() override
    {
        RoleServerFixture::SetUp();
        CorvaGame::ItemPools::ResetState();
        CorvaGame::ItemDataManager::ResetInstanceForTests();
        PetDataManager::ResetInstanceForTests();
        // Emptied before RegisterPetServices, so hooks left by an earlier test cannot mix with the
        // ones installed for this one.
        CorvaGame::RoleCustomHooks::Current() = {};
        CorvaGame::RoleNeighbours::Current().GetPetDisplayGUID = nullptr;
        for (int32_t id :
             {Id(GM::PetListUpdate), Id(GM::PetAttrUpdate), Id(GM::PetSkillUpdate), Id(GM::PetDisplayUpdate),
              Id(GM::PetTrainUpdate), Id(GM::PetHatchUpdate), Id(GM::PetRefineAck), Id(GM::PetMergeUpdate),
              Id(GM::PetFightInfoUpdate), Id(GM::PetRefineUpdate), Id(NOTIFY::ShowMessageBubble)})
        {
            Bus().Register(id, CorvaFramework::OnMessage(this, &PetFixture::OnRaised));
        }
        CorvaGame::RegisterPetServices();
        self = OpenMapWithSelf(SelfId);
        // A failure here ends SetUp and skips the test body, but TearDown still runs.
        ASSERT_NE(self, nullptr);
        // Delivers what opening the map raised, so that the clear below drops it and a test starts
        // with an empty record.
        Step();
        raisedMessages.clear();
    }
    void TearDown() override
    {
        PetDataManager::ResetInstanceForTests();
        CorvaGame::ItemDataManager::ResetInstanceForTests();
        CorvaGame::RoleCustomHooks::Current() = {};
        CorvaGame::RoleNeighbours::Current().GetPetDisplayGUID = nullptr;
        petDataPool::Instance().Clear();
        skillDataPool::Instance().Clear();
        AvatarModelConfigDataPool::Instance().Clear();
        CorvaGame::ItemPools::ResetState();
        RoleServerFixture::TearDown();
    }

    static PetDataManager& Pets() { return PetDataManager::Instance(); }

    // A pet of the notice's container with its template id set directly on the live record.
    static PetDataManager::PetPtr AddPet(uint64_t guid, uint8_t container, uint16_t templateId = 0)
    {
        Pets().OnRecv_PetInfoNtf(*PetNotice(guid, container));
        PetDataManager::PetPtr record = Pets().GetPetInfoByGUID(guid);
        if (record != nullptr)
        {
            // The pointer refers to the manager's own record, so the manager sees this id in later
            // lookups. A pet the manager did not keep comes back as null.
            record->id = templateId;
        }
        return record;
    }

    // The messages raised so far (delivered by one more frame), then forgotten.
    std::vector<Raised> TakeRaised()
    {
        Step();
        std::vector<Raised> taken;
        taken.swap(raisedMessages);
        return taken;
    }

    // Sends the frame from the server, then a skill list of a marker GUID it waits for: everything before
    // it was handled.
    void Receive(uint16_t protocolId, const CorvaTest::Bytes& body)
    {
        ASSERT_TRUE(server.SendFrame(3, protocolId, body));
        // The first marker is PetGuid(1000001), and the counter makes a new one for every call.
        // With a repeated marker the skill list would already be there and the wait below would
        // end at once. Tests keep their own pets off these numbers.
        const uint64_t marker = PetGuid(1000000 + ++markers);
        ASSERT_TRUE(server.SendFrame(3, PetSkillListNtf::protocolid,
                                     NetManagerSupport::Body(*SkillNotice(marker, {}))));
        // Frames are handled in the order sent, so once the marker's list exists the tested frame
        // is done. A failed assertion returns from Receive alone, not from the calling test.
        ASSERT_TRUE(PumpNetwork([&] { return Pets().GetPetSkills(marker) != nullptr; }));
    }

    CorvaGame::Role* self = nullptr;
    int markers = 0;
};

} // namespace PetTest
