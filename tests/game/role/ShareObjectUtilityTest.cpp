// GUID parts and kind tests.

#include "game/role/base/ShareObjectUtility.h"
#include "game/role/base/IRoleRegistry.h"

#include <gtest/gtest.h>

#include <string>

namespace CorvaTest
{
namespace
{

using CorvaGame::ShareObjectUtility;
using EObjType = NetworkProtocol::EObjType;

TEST(ShareObjectUtilityTest, PartsOfAGuid)
{
    // Each hex digit occurs once, so a field shifted by a digit shows. From the top: 1 is the
    // type, 234 the zone, 5 the server, 6789ABCD the time and EF0 the counter, which makes 4 + 12
    // + 4 + 32 + 12 = 64 bits.
    const uint64_t guid = 0x123456789ABCDEF0ull;
    EXPECT_EQ(ShareObjectUtility::GUID_TYPE_PART(guid), EObjType::E_OBJ_PET);
    EXPECT_EQ(ShareObjectUtility::GUID_ZONE_PART(guid), 0x234);
    EXPECT_EQ(ShareObjectUtility::GUID_SVR_PART(guid), 0x5);
    EXPECT_EQ(ShareObjectUtility::GUID_TIME_PART(guid), 0x6789ABCDu);
    EXPECT_EQ(ShareObjectUtility::GUID_INC_PART(guid), 0xEF0u);
    // A signed value is taken as its 64-bit unsigned bits.
    EXPECT_EQ(ShareObjectUtility::GUID_TYPE_PART(int64_t{-1}), EObjType::E_OBJ_TYPE_NUM);
}

TEST(ShareObjectUtilityTest, KindTests)
{
    // Player Pet Monster Npc Guard Role Item Map Robot
    const struct
    {
        uint64_t guid;
        // One place per predicate, in the order of the line above; a dash means no. The decimal
        // 4294967297 is 2^32 + 1, whose top digit is 0, a player. Type E is a player and a robot
        // at once.
        const char* kinds;
    } cases[] = {
        {0, "---------"},
        {4294967297ull, "P----R---"},
        {0x1000000000000001ull, "-P---R---"},
        {0x2000000000000001ull, "--M--R---"},
        {3458764513820540929ull, "---N-R---"},
        {0x4000000000000001ull, "----G----"},
        {0x5000000000000001ull, "------I--"},
        {0x6000000000000000ull, "-------M-"},
        {0xE000000000000001ull, "P----R--R"},
        {0xF000000000000000ull, "---------"},
    };
    for (const auto& c : cases)
    {
        const uint64_t g = c.guid;
        // Collected into one text, so a failure prints the whole pattern and not a single answer.
        std::string kinds;
        kinds += ShareObjectUtility::IsPlayer(g) ? 'P' : '-';
        kinds += ShareObjectUtility::IsPet(g) ? 'P' : '-';
        kinds += ShareObjectUtility::IsMonster(g) ? 'M' : '-';
        kinds += ShareObjectUtility::IsNpc(g) ? 'N' : '-';
        kinds += ShareObjectUtility::IsGuard(g) ? 'G' : '-';
        kinds += ShareObjectUtility::IsRole(g) ? 'R' : '-';
        kinds += ShareObjectUtility::IsItem(g) ? 'I' : '-';
        kinds += ShareObjectUtility::IsMap(g) ? 'M' : '-';
        kinds += ShareObjectUtility::IsRobot(g) ? 'R' : '-';
        EXPECT_EQ(kinds, c.kinds) << std::hex << g;
    }
    EXPECT_FALSE(ShareObjectUtility::IsKnownType(0xF000000000000000ull));
    EXPECT_TRUE(ShareObjectUtility::IsKnownType(0xE000000000000001ull));
    // The argument's type decides here, not its value: 0 is a system GUID as a 32-bit number but
    // not as a 64-bit one. The explicit types must stay.
    EXPECT_TRUE(ShareObjectUtility::IS_SYSTEM_GUID(int32_t{0}));
    EXPECT_FALSE(ShareObjectUtility::IS_SYSTEM_GUID(int64_t{0}));
    EXPECT_FALSE(ShareObjectUtility::IS_SYSTEM_GUID(uint64_t{0}));
}

// Only the own id matters here.
class SelfOnlyRegistry final : public CorvaGame::IRoleRegistry
{
public:
    CorvaGame::Role* FindRole(uint64_t) const override { return nullptr; }
    uint64_t SelfID() const override { return selfId; }
    bool IsRoleTypeVisible(CorvaGame::eRoleType) const override { return true; }
    void OnSelfNameChange(const std::string&, const std::string&) override {}

    // Public so that a test can change it between checks; 0 means that there is no own role yet.
    uint64_t selfId = 0;
};

TEST(ShareObjectUtilityTest, IsSelfFollowsTheRegistry)
{
    SelfOnlyRegistry registry;
    // The registry is installed by address and lives on this stack frame, so it has to be
    // uninstalled before the test returns.
    CorvaGame::IRoleRegistry::Install(&registry);
    EXPECT_TRUE(ShareObjectUtility::IsSelf(0)) << "no own role yet";
    registry.selfId = 4294967297ull;
    EXPECT_FALSE(ShareObjectUtility::IsSelf(0));
    EXPECT_TRUE(ShareObjectUtility::IsSelf(4294967297ull));
    CorvaGame::IRoleRegistry::Uninstall(&registry);
    EXPECT_TRUE(ShareObjectUtility::IsSelf(0)) << "without a registry";
    EXPECT_EQ(CorvaGame::IRoleRegistry::Current(), nullptr);
}

} // namespace
} // namespace CorvaTest
