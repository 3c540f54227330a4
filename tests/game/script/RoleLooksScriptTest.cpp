// The owned clothes and wings of "CL" in real LuaJIT, the collections coming from the loopback game
// server: a script gets the record's own list, the same object each time, read only; a kept list and a
// kept entry hold what they had when a later collection replaces the record or the role leaves.

#include "tests/game/role/RoleServerTestSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

#include "framework/net/WireWriter.h"
#include "game/role/core/RoleData.h"
#include "protocol/messages/ClientGSMessages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace CorvaTest
{
namespace
{

using namespace NetworkProtocol;
using NetManagerSupport::Body;

constexpr uint64_t SelfId = 4294967301;
constexpr uint64_t OtherId = 4294967302;
// No role has it: its collections stay with the role manager.
constexpr uint64_t AbsentId = 888;

// The custom blob of one object: no integer entries, then the text entries.
CUSTOM_INFO::Ptr Custom(const std::vector<std::pair<std::string, std::string>>& texts)
{
    CorvaFramework::WireWriter writer;
    const auto text = [&writer](const std::string& value)
    {
        writer.Write<int32_t>(static_cast<int32_t>(value.size()));
        writer.WriteBytes(std::span(reinterpret_cast<const uint8_t*>(value.data()), value.size()));
    };
    writer.Write<uint16_t>(0);
    writer.Write<uint16_t>(static_cast<uint16_t>(texts.size()));
    for (const auto& [key, value] : texts)
    {
        text(key);
        text(value);
    }
    auto info = CUSTOM_INFO::Create();
    info->buf.assign(writer.Bytes().begin(), writer.Bytes().end());
    info->num = static_cast<uint16_t>(info->buf.size());
    return info;
}

class RoleLooksFixture : public RoleServerFixture
{
protected:
    void SetUp() override
    {
        RoleServerFixture::SetUp();
        ASSERT_NE(OpenMapWithSelf(SelfId), nullptr);
        ASSERT_NE(Roles().CreateRole(CorvaGame::eRoleType::Player, OtherId), nullptr);
        Step();
    }
    void TearDown() override
    {
        Roles().DeleteAllRole(false);
        RoleServerFixture::TearDown();
    }

    // The server sends the object's collections; true once the client holds the last one it names.
    bool Send(uint64_t id, const std::vector<std::pair<std::string, std::string>>& texts,
              const std::function<bool()>& arrived)
    {
        auto notice = ObjCustomNtf::Create();
        notice->obj_guid = id;
        notice->info = Custom(texts);
        return server.SendFrame(3, ObjCustomNtf::protocolid, Body(*notice)) && PumpNetwork(arrived);
    }
    static const CorvaGame::RoleData* DataOf(uint64_t id)
    {
        const CorvaGame::Role* role = Roles().GetRole(id, false);
        return role != nullptr ? role->Data() : nullptr;
    }
    static int32_t SelfDressed()
    {
        const CorvaGame::RoleData* data = DataOf(SelfId);
        return data != nullptr && data->AllClothInfo() != nullptr ? data->AllClothInfo()->dressed_id : -1;
    }
    static int32_t KeptDressed()
    {
        const CorvaGame::RoleAllClothInfo* kept = Roles().GetRoleCurDressInfoByGuid(AbsentId);
        return kept != nullptr ? kept->dressed_id : -1;
    }
};

class RoleLooksScriptTest : public ScriptFaceFixture<RoleLooksFixture>
{
};

TEST_F(RoleLooksScriptTest, KeptLooksListsAreTheRecordsOwnAndHoldTheirEntriesWhenANewCollectionComes)
{
    ASSERT_TRUE(Send(SelfId, {{"clothes", R"({"dressed_id": 301, "all": [{"id": 301, "last_time": 0},
                                                                 {"id": 302, "last_time": 60}]})"}},
                     [] { return SelfDressed() == 301; }));
    ASSERT_TRUE(Send(OtherId,
                     {{"wings", R"({"dressed_id": 501, "grade": 2, "all": [{"id": 501, "last_time": -1}]})"}},
                     [] { return DataOf(OtherId)->AllWingInfo() != nullptr; }));
    ASSERT_TRUE(Send(AbsentId, {{"clothes", R"({"dressed_id": 401, "all": [{"id": 401, "last_time": 5}]})"}},
                     [] { return KeptDressed() == 401; }));

    const std::string other = std::to_string(OtherId);
    ExpectValues("keptClothes = CL.GetRoleAllClothesInfo('0')\n"
                 "keptEntry = keptClothes[2]\n"
                 "keptWings = CL.GetRoleAllWingInfo('" +
                     other +
                     "')\n"
                     "keptAbsent = CL.GetRoleAllClothesInfo('888')",
                 {{"#keptClothes", "2"},
                  {"keptEntry.id", "302"},
                  {"keptEntry.last_time", "60"},
                  {"keptClothes[3]", "nil"},
                  {"keptWings[1].id", "501"},
                  {"keptAbsent[1].last_time", "5"},
                  // The same list each time: copies would be a new one per call.
                  {"rawequal(keptClothes, CL.GetRoleAllClothesInfo('0'))", "true"},
                  {"rawequal(keptWings, CL.GetRoleAllWingInfo('" + other + "'))", "true"},
                  {"rawequal(keptAbsent, CL.GetRoleAllClothesInfo('888'))", "true"},
                  {"(pcall(function() keptClothes[1] = false end))", "false"},
                  {"(pcall(function() keptEntry.id = 0 end))", "false"},
                  {"CL.GetRoleAllWingInfo('0')", "nil"},
                  {"CL.GetRoleAllClothesInfo('889')", "nil"}});

    // The next collections replace the records whole: the game's lists are new, the kept ones as they were.
    ASSERT_TRUE(Send(SelfId, {{"clothes", R"({"dressed_id": 303, "all": [{"id": 303, "last_time": 0}]})"}},
                     [] { return SelfDressed() == 303; }));
    ASSERT_TRUE(Send(AbsentId, {{"clothes", ""}}, [] { return KeptDressed() == 0; }));
    ExpectValues("collectgarbage()", {{"#keptClothes", "2"},
                                      {"keptClothes[1].id", "301"},
                                      {"keptEntry.id", "302"},
                                      {"#CL.GetRoleAllClothesInfo('0')", "1"},
                                      {"CL.GetRoleAllClothesInfo('0')[1].id", "303"},
                                      {"rawequal(keptClothes, CL.GetRoleAllClothesInfo('0'))", "false"},
                                      {"#keptAbsent", "1"},
                                      {"#CL.GetRoleAllClothesInfo('888')", "0"}});

    // The roles leave; what the script keeps stays readable.
    Roles().DeleteAllRole(false);
    ExpectValues("keptClothes = nil collectgarbage()", {{"keptEntry.id", "302"},
                                                        {"keptEntry.last_time", "60"},
                                                        {"#keptWings", "1"},
                                                        {"keptWings[1].last_time", "-1"},
                                                        {"CL.GetRoleAllClothesInfo('0')", "nil"}});
}

} // namespace
} // namespace CorvaTest
