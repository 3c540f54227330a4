// Two growth faces of "LD" in real LuaJIT over the guard and crafting managers and the item manager's bag:
// whether a guard can be called with the call items handed in and bagged, and the reels in the bag by
// kind, one entry per stack, as a new list of template ids.

#include "game/growth/EnhanceDataManager.h"
#include "tests/game/growth/GuardTestSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

#include <gtest/gtest.h>

namespace GuardTest
{
namespace
{

constexpr uint16_t CallItem = 700;
constexpr uint16_t ManualReel = 2201;
constexpr uint16_t PassiveReel = 2202;

void AddMaterialRow(uint16_t id, uint8_t type)
{
    auto row = std::make_shared<item_material>();
    row->Id = id;
    row->Type = type;
    item_materialDataPool::Instance().Add(id, row);
}

class GuardCallAndReelsScriptTest : public CorvaTest::ScriptFaceFixture<GuardFixture>
{
protected:
    void SetUp() override
    {
        ScriptFaceFixture::SetUp();
        CorvaGame::EnhanceDataManager::ResetInstanceForTests();
    }
    void TearDown() override
    {
        CorvaGame::EnhanceDataManager::ResetInstanceForTests();
        ScriptFaceFixture::TearDown();
    }
};

TEST_F(GuardCallAndReelsScriptTest, AGuardIsCallableOnceTheBagHoldsTheCallItemsStillMissing)
{
    AddGuardRow({.id = 1, .itemNumber = 5, .upItem1 = CallItem, .upItemNumber1 = 1, .upExp1 = 1});
    AddGuardRow({.id = 2, .itemNumber = 5});
    Guards().OnRecv_GuardInfoNtf(*GuardNotice({.templateId = 1, .guid = GuardGuid(1), .handedIn = 4}));
    Guards().OnRecv_GuardInfoNtf(
        *GuardNotice({.templateId = 2, .guid = GuardGuid(2), .active = 1, .handedIn = 5}));
    EXPECT_EQ(Lua("return Show(LD.CanCallGuard(1), LD.CanCallGuard(2), LD.CanCallGuard(3))"),
              "false false false");
    AddItem(container_type::container_type_bag, 101, CallItem, 1);
    EXPECT_EQ(Lua("return Show(LD.CanCallGuard(1), LD.CanCallGuard(2), LD.CanCallGuard(3))"),
              "true false false");
}

TEST_F(GuardCallAndReelsScriptTest, ReelsInTheBagAreListedByKindOneEntryAStack)
{
    AddMaterialRow(ManualReel, 27);
    AddMaterialRow(PassiveReel, 28);
    AddMaterialRow(CallItem, 9);
    EXPECT_EQ(Lua("return Show(#LD.GetReelsInBag(0), #LD.GetReelsInBag(1))"), "0 0");
    AddItem(container_type::container_type_bag, 201, ManualReel, 2);
    AddItem(container_type::container_type_bag, 202, PassiveReel, 1);
    AddItem(container_type::container_type_bag, 203, CallItem, 1);
    AddItem(container_type::container_type_bag, 204, ManualReel, 3);
    AddItem(container_type::container_type_warehouse, 205, ManualReel, 1);
    ExpectValues("manual = LD.GetReelsInBag(0) passive = LD.GetReelsInBag(1)",
                 {{"#manual", "2"},
                  {"manual[1]", "2201"},
                  {"manual[2]", "2201"},
                  {"#passive", "1"},
                  {"passive[1]", "2202"},
                  {"#LD.GetReelsInBag(7)", "2"},
                  {"LD.GetReelsInBag(1) == passive", "false"}});
}

} // namespace
} // namespace GuardTest
