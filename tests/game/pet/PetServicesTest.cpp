// The pet layer's registration through a loopback game server: the pet rows reach the manager, and the
// role layer hands a pet's attribute notices and its leaving the scene over.

#include <algorithm>

#include "game/app/LogicDataManager.h"
#include "game/net/GameServerRouting.h"
#include "tests/game/pet/PetSyncTestSupport.h"

namespace
{

using namespace PetTest;
using CorvaGame::GameServerRouting;

class PetServicesTest : public PetFixture
{
};

// A handler left out of the registration, or bound to another number, would fail here even though
// direct calls to it still work.
TEST_F(PetServicesTest, EveryPetRowIsInstalledUnderItsOperation)
{
    const std::vector<std::pair<uint16_t, std::string>> rows = {
        {208, "PetDataManager.OnRecv_PetSkillListNtf"}, {209, "PetDataManager.OnRecv_PetSlotNtf"},
        {211, "PetDataManager.OnRecv_PetInfoNtf"},      {212, "PetDataManager.OnRecv_PetItemUseCntNtf"},
        {213, "PetDataManager.OnRecv_PetDestroyNtf"},   {217, "PetDataManager.OnRecv_PetOpeAck"},
        {218, "PetDataManager.OnRecv_PetAppear"},       {226, "PetDataManager.OnRecv_PetPreBlendAck"},
    };
    // Number and slot name are checked as a pair, so two handlers with swapped numbers would not
    // pass.
    for (const auto& [id, slot] : rows)
    {
        EXPECT_TRUE(GameServerRouting::IsInstalled(id, slot)) << id;
    }
    const auto& order = CorvaGame::LogicDataManager::FeatureOrder();
    // Only the presence of the manager among the logic features is checked, not its place in their
    // order.
    EXPECT_NE(std::find(order.begin(), order.end(), "PetDataManager"), order.end());
}

TEST_F(PetServicesTest, TheServersPetNoticesAndAttributesReachTheManager)
{
    const uint64_t guid = PetGuid(60);
    // The notice goes in as a protocol id and a body, not as a direct call on the manager, so the
    // route from the id to the handler is under test too.
    Receive(PetInfoNtf::protocolid, NetManagerSupport::Body(*PetNotice(guid, 0, "Wired")));
    // The lines below read through this pointer, so a missing record has to end the test here.
    ASSERT_NE(Pets().GetPetInfoByGUID(guid), nullptr);
    EXPECT_EQ(Pets().GetPetInfoByGUID(guid)->name, "Wired");

    // Ids and values pair up by place: id 0 sets the level to 14 and id 89 the fight value to
    // 2000.
    Receive(RoleAttrNtf::protocolid, NetManagerSupport::Body(*Attributes(guid, {0, 89}, {14, 2000})));
    EXPECT_EQ(Pets().GetPetInfoByGUID(guid)->level, 14u);
    EXPECT_EQ(Pets().GetPetInfoByGUID(guid)->fight_value, 2000u);

    auto ext = RoleAttrExtNtf::Create();
    ext->player_guid = guid;
    ext->num = 2;
    // The extended notice has its own numbering: id 0 is the experience here, while in the plain
    // notice it is the level.
    ext->attr_name = {0, 3};
    // 2^40 does not fit into 32 bits, so a narrowed value would show up in the check of the
    // experience.
    ext->attr_value = {int64_t{1} << 40, 5};
    Receive(RoleAttrExtNtf::protocolid, NetManagerSupport::Body(*ext));
    EXPECT_EQ(Pets().GetPetInfoByGUID(guid)->role_exp, int64_t{1} << 40);

    // A pet-kind GUID the manager does not know, and a player's GUID: nothing for the pets.
    Receive(RoleAttrNtf::protocolid, NetManagerSupport::Body(*Attributes(PetGuid(61), {0}, {3})));
    Receive(RoleAttrNtf::protocolid, NetManagerSupport::Body(*Attributes(SelfId, {0}, {3})));
    // An attribute notice must not create a record for a GUID that no pet notice has announced.
    EXPECT_EQ(Pets().GetPetInfoByGUID(PetGuid(61)), nullptr);

    std::vector<Raised> updates;
    // Other messages are raised along the way, such as the list update of the pet notice, so only
    // the attribute updates are picked out.
    for (const Raised& entry : TakeRaised())
    {
        if (entry.id == Id(GM::PetAttrUpdate))
        {
            updates.push_back(entry);
        }
    }
    // The last parameter tells the two notices apart: "0" for the plain one and "1" for the
    // extended one. Exactly two entries also prove that the unknown pet and the player raised
    // none.
    EXPECT_EQ(updates, (std::vector<Raised>{{Id(GM::PetAttrUpdate), {std::to_string(guid), "0,89", "0"}},
                                            {Id(GM::PetAttrUpdate), {std::to_string(guid), "0,3", "1"}}}));
}

TEST_F(PetServicesTest, AShownPetLeavingTheSceneLeavesTheShownList)
{
    AddPetRow(7, 1, 0);
    const uint64_t guid = PetGuid(62);
    Receive(PetInfoNtf::protocolid, NetManagerSupport::Body(*PetNotice(guid, 0)));
    // SelfId as the master makes this the player's own pet; only such a pet enters the list of
    // shown pets.
    Receive(PetAppearNtf::protocolid, NetManagerSupport::Body(*AppearNotice(guid, 7, SelfId)));
    // Without this check the role's absence at the end would prove nothing.
    ASSERT_NE(Roles().GetRole(guid, true), nullptr);
    EXPECT_EQ(Pets().GetPetDisplayGUID(), guid);
    // The appearance raises a display update of its own, which must be gone before the one for the
    // leaving is counted.
    TakeRaised();

    auto gone = ObjDisappearNtf::Create();
    gone->obj_guid = guid;
    // Only the role layer is told that the object has gone; the manager's list can change only if
    // that layer passes the GUID on.
    Receive(ObjDisappearNtf::protocolid, NetManagerSupport::Body(*gone));
    EXPECT_EQ(Roles().GetRole(guid, true), nullptr);
    EXPECT_EQ(Pets().GetPetDisplayGUID(), 0u);
    std::vector<Raised> display;
    for (const Raised& entry : TakeRaised())
    {
        if (entry.id == Id(GM::PetDisplayUpdate))
        {
            display.push_back(entry);
        }
    }
    EXPECT_EQ(display.size(), 1u);
}

} // namespace
