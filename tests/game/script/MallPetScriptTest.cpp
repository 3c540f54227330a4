// The mall's pet face of "LD" in real LuaJIT over the mall manager on a client connected to the loopback
// game server: a pet on offer that the player looked at is read by field name under its 64-bit GUID, the
// latest answer for a GUID wins, and the manager's Clear forgets it.

#include "tests/game/role/RoleServerTestSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

#include "game/economy/MallDataManager.h"
#include "game/economy/TradeP2PDataManager.h"
#include "game/item/ItemPools.h"
#include "protocol/messages/ClientGSMessages.h"

#include <gtest/gtest.h>

#include <string>

namespace CorvaTest
{
namespace
{

using CorvaGame::MallDataManager;
using namespace NetworkProtocol;

class MallFixture : public RoleServerFixture
{
protected:
    void SetUp() override
    {
        RoleServerFixture::SetUp();
        CorvaGame::ItemPools::ResetState();
        MallDataManager::ResetInstanceForTests();
        CorvaGame::RegisterTradeServices();
        Mall().Initialization();
        Step();
    }
    void TearDown() override
    {
        MallDataManager::ResetInstanceForTests();
        CorvaGame::ItemPools::ResetState();
        RoleServerFixture::TearDown();
    }
    static MallDataManager& Mall() { return MallDataManager::Instance(); }
    static void Looked(uint64_t guid, const std::string& name, uint16_t tid)
    {
        TradeMallQueryAck ack;
        ack.pet_info = PET_DETAIL_INFO::Create();
        ack.pet_info->guid = guid;
        ack.pet_info->name = name;
        ack.pet_info->tid = tid;
        ack.pet_info->level = 35;
        ack.pet_info->dye = DYE_INFO::Create();
        Mall().OnRecv_TradeMallQueryAck(ack);
    }
};

class MallPetScriptTest : public ScriptFaceFixture<MallFixture>
{
};

TEST_F(MallPetScriptTest, APetLookedAtIsReadByItsGuidUntilTheManagerClears)
{
    const char* const top = "uint64.new('18446744073709551615')";
    EXPECT_EQ(Lua(std::string("return Show(LD.GetMallPetInfo(") + top + "), LD.GetMallPetInfo(7))"),
              "nil nil");

    Looked(18446744073709551615u, "first", 3001);
    Looked(18446744073709551615u, "second", 3002);
    Looked(7, "small", 3003);
    ExpectValues(std::string("top = LD.GetMallPetInfo(") + top + ")", {{"top.name", "second"},
                                                                       {"top.tid", "3002"},
                                                                       {"top.level", "35"},
                                                                       {"top.guid", "18446744073709551615"},
                                                                       {"LD.GetMallPetInfo(7).name", "small"},
                                                                       {"LD.GetMallPetInfo(8)", "nil"}});

    Mall().Clear();
    EXPECT_EQ(Lua(std::string("return Show(LD.GetMallPetInfo(") + top + "), LD.GetMallPetInfo(7))"),
              "nil nil");
}

} // namespace
} // namespace CorvaTest
