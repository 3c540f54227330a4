// The item, enhancement, guard and function-opening faces of "LD" in real LuaJIT over the managers on
// the real bus: records read by field name, the composed fallbacks, enumeration numbers out of range,
// the one-shot pre-selection, and an item record a script holds across the manager's Clear.

#include "game/growth/EnhanceDataManager.h"
#include "game/growth/GuardDataManager.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/game/growth/SkillTestSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace SkillTest
{
namespace
{

using CorvaGame::EnhanceDataManager;
using CorvaGame::GuardDataManager;
using ItemTest::EquipId;
using ItemTest::TreasureMapId;

// The Lua chunks can't see this constant, so they write the id out as 111, as in
// LD.GetEquipSite(111).
constexpr uint16_t kRingId = 111; // item_equip Type 3, SubType 1

// Runs each Lua chunk in the script state of ScriptFaceFixture over the item and skill setup of
// SkillFixture. Globals set by one chunk stay for later chunks of the same test, and several tests
// rely on that.
class ItemsScriptTest : public CorvaTest::ScriptFaceFixture<SkillFixture>
{
protected:
    void SetUp() override
    {
        ScriptFaceFixture::SetUp();
        // Both managers keep their state in a single instance, so a pre-selection or guard record
        // left by an earlier test would otherwise show up in this one.
        EnhanceDataManager::ResetInstanceForTests();
        GuardDataManager::ResetInstanceForTests();
        ItemTest::AddEquipRow(kRingId, 3, 1);
        // Without the local keyword these become globals, so every later chunk of the test can use
        // the short names C, A and S.
        Lua(R"lua(C = Logic_define.container_type
A = Logic_define.item_attr
S = Logic_define.item_equip_site)lua");
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the two managers go first, and the base fixture is torn down
        // last.
        EnhanceDataManager::ResetInstanceForTests();
        GuardDataManager::ResetInstanceForTests();
        ScriptFaceFixture::TearDown();
    }
    // Adds the container and sets its limit. Tests use a container they never open as the missing
    // case: the warehouse in the first test answers a limit of 0.
    void Open(container_type type, int32_t limitIndex) { Items().AddBag(type)->limitIndex = limitIndex; }
};

// Items are placed at known guids and indexes, then read back through one Show line in which each
// answer is a word. The second chunk asks the same kind of questions with container 99 and with
// sites -1 and 11. Those answer 0, -1, nil or an empty text and raise no error, while the last two
// answers show that the real bag still finds its one item with amount 2.
TEST_F(ItemsScriptTest, ContainerQueriesFallBackForAMissingContainerAnEmptySiteAndAnUnknownNumber)
{
    Open(container_type::container_type_bag, 20);
    Open(container_type::container_type_equip, 11);
    // The arguments are container, guid, item id and index, so index 4 of the bag answers guid 31
    // and item id 100.
    AddItem(container_type::container_type_bag, 31, EquipId, 4)->Info()->amount = 2;
    // Index 6 is the ring's site, which is why S.site_ring finds guid 41 while S.site_weapon finds
    // nothing.
    AddItem(container_type::container_type_equip, 41, kRingId, 6);
    // The two spaces after nil enclose an empty text: the attribute of an empty site is "", while
    // its item id is 0 and its record is nil. A change to any one of these fallbacks shifts this
    // line.
    EXPECT_EQ(
        Lua(R"lua(return Show(LD.GetBagLimit(C.container_type_bag), LD.GetBagMaxLimit(C.container_type_warehouse),
  LD.GetBagLimit(C.container_type_warehouse), LD.GetBagCount(C.container_type_token),
  LD.GetItemGuidByIndex(4, C.container_type_bag), LD.GetItemIdByIndex(4, C.container_type_bag),
  LD.GetItemIdByIndex(S.site_ring), LD.GetItemInfoInBag(S.site_ring).guid,
  LD.GetItemIdByIndex(S.site_weapon), LD.GetItemInfoInBag(S.site_weapon), LD.GetItemAttrByIndex(A.item_att_amount, S.site_weapon),
  LD.GetItemAttrByIndex(A.item_att_amount, 4, C.container_type_bag), LD.GetItemInfoInBag(4, C.container_type_bag).Info.amount))lua"),
        "20 0 0 0 31 100 111 41 0 nil  2 2");
    // Numbers a script turned into enumeration values reach no lookup.
    EXPECT_EQ(Lua(R"lua(local far = TOOLKIT.IntToEnum(C.container_type_bag, 99)
local site = TOOLKIT.IntToEnum(S.site_weapon, -1)
return Show(LD.GetBagLimit(far), LD.GetEmptyIndex(far), LD.GetEmptyCount(far), LD.GetAllItemGuidByType(far),
  LD.GetItemInfoInBag(4, far), LD.GetItemInfoInBag(site), LD.GetItemIdByIndex(TOOLKIT.IntToEnum(S.site_weapon, 11)),
  #LD.GetItemsInBagByItemId(100, far), LD.GetItemGuidByid(100, far), LD.GetItemAmountByItemId(100, far),
  #LD.GetItemsInBagByItemId(100, C.container_type_bag), LD.GetItemAmountByItemId(100, C.container_type_bag)))lua"),
              "0 -1 0 nil nil nil 0 0  0 1 2");
}

// Checks what each lookup answers on a hit, on an unknown guid and on a text that does not parse.
// Misses give an empty text, 0 or nil depending on the function, so callers cannot test them all
// the same way.
TEST_F(ItemsScriptTest, ItemLookupsByGuidJoinTwoContainersAndAnswerNothingForUnknownOnes)
{
    Open(container_type::container_type_bag, 20);
    Open(container_type::container_type_warehouse, 20);
    Open(container_type::container_type_pet_equip, 20);
    AddItem(container_type::container_type_bag, 31, EquipId, 0);
    AddItem(container_type::container_type_warehouse, 32, EquipId, 3);
    // The block holds map 1201, x 33 and y 44. The guid is also 33, so read the expectations below
    // with care: GetSurprisePosXByGuid(33) takes a guid and answers an x.
    AddItem(container_type::container_type_bag, 33, TreasureMapId, 1, MapBlock(1201, 33, 44));
    // The role ties pet equipment to its pet: GetPetEquipmentList("77") collects guids 51 and 52
    // because both carry 77.
    AddItem(container_type::container_type_pet_equip, 51, EquipId, 0)->Info()->role = 77;
    AddItem(container_type::container_type_pet_equip, 52, kRingId, 1)->Info()->role = 77;
    // Capturing starts only after the items are in place, so the check further down covers just
    // the lookups.
    CorvaTest::CDebugCapture logs;
    // An item search without a container gathers guids from the bag, the warehouse and the pet
    // equipment, giving 31,32,51. The pet list puts a comma after its last guid too. The brackets
    // make an empty answer visible.
    EXPECT_EQ(
        Lua(R"lua(return Show(LD.GetItemGuidByid(100), LD.GetItemGuidByid(100, C.container_type_warehouse),
  "[" .. LD.GetItemGuidByid(999) .. "]", LD.GetPetEquipmentList("77"), "[" .. LD.GetPetEquipmentList("7x") .. "]"))lua"),
        "31,32,51 32 [] 51,52, []");
    // Guids are accepted as numbers and as texts. Attribute number 40 is outside the enumeration
    // and answers an empty text, as does an unknown guid.
    ExpectValues("", {{"'[' .. LD.GetItemAttrByGuid(A.item_att_amount, 999) .. ']'", "[]"},
                      {"'[' .. LD.GetItemAttrByGuid(A.item_att_max, 31) .. ']'", "[]"},
                      {"'[' .. LD.GetItemAttrByGuid(TOOLKIT.IntToEnum(A.item_att_pos, 40), 31) .. ']'", "[]"},
                      {"LD.GetItemAttrByGuid(A.item_att_pos, 32)", "3"},
                      {"LD.GetItemIdByGuid(33)", "400"},
                      {"LD.GetItemIdByGuid('33')", "400"},
                      {"LD.GetItemIdByGuid(999)", "0"},
                      {"LD.GetSurprisePosXByGuid(33)", "33"},
                      {"LD.GetSurprisePosYByGuid(33)", "44"},
                      {"LD.GetSurpriseMapIdByGuid(33)", "1201"},
                      {"LD.GetSurpriseMapIdByGuid('33')", "1201"},
                      {"LD.GetSurprisePosXByGuid(31)", "0"},
                      {"LD.GetSurprisePosYByGuid(999)", "0"},
                      {"LD.GetItemInfoInBag(33).surprise.x", "33"},
                      {"LD.GetItemInfoInBag(999)", "nil"},
                      {"LD.GetItemInfoInBagByGUIDStr('32').index", "3"}});
    // A miss is an ordinary answer here, so none of the lookups above may write a log line.
    EXPECT_TRUE(logs.Lines().empty()) << ::testing::PrintToString(logs.Texts());
    // The other overloads of the groups, each chosen by its arguments.
    EXPECT_EQ(Lua(R"lua(local info = m_ITEM_INFO.Create()
info.amount = 6
return Show(LD.GetItemInfoInBag(Logic_define.item_type.item_type_equip, -1, -1).guid,
  LD.GetItemAttrByItemInfo(A.item_att_amount, info), LD.CheckRedPointCanEmbed(31), LD.CheckRedPointCanEmbed(31, 32)))lua"),
              "31 6 false false");
    // A GUID text that is no number is the script's own mistake: the call fails with the runtime's parse
    // error (GteInfoBy_Guid alone answers nil); a nil text reads as GUID 0, or nil for the guard record,
    // as the item and guard managers say (their rule holds over the script face's error).
    const std::string bad = "false Input string was not in a correct format.";
    // 18446744073709551616 is 2^64, one more than a UInt64 can hold. "-1" gets this message too,
    // because it is a well-formed number that is out of range.
    const std::string tooLarge = "false Value was either too large or too small for a UInt64.";
    // Spaces around a number are accepted, so ' 33 ' finds the item, but '3 3' and the hexadecimal
    // '0x21' are format errors.
    ExpectValues("",
                 {{"Show(pcall(LD.GetItemIdByGuid, 'x1'))", bad},
                  {"Show(pcall(LD.GetItemInfoInBagByGUIDStr, 'x1'))", bad},
                  {"Show(pcall(LD.GetItemInfoInBagByGUIDStr, ''))", bad},
                  {"Show(pcall(LD.GetSurprisePosXByGuid, 'x1'))", bad},
                  {"Show(pcall(LD.GetSurprisePosYByGuid, '3 3'))", bad},
                  {"Show(pcall(LD.GetSurpriseMapIdByGuid, '0x21'))", bad},
                  {"Show(pcall(LD.GetItemIdByGuid, '18446744073709551616'))", tooLarge},
                  {"Show(pcall(LD.GetItemInfoInBagByGUIDStr, '-1'))", tooLarge},
                  {"Show(pcall(LD.GetGuardAttribute_ByGuid, 'x1'))", bad},
                  {"Show(pcall(LD.GetGuardAttribute_ByGuid, nil))", "true nil"},
                  {"Show(pcall(LD.GetItemInfoInBagByGUIDStr, nil))", "true nil"},
                  {"Show(pcall(LD.GteInfoBy_Guid, 'x1'))", "true nil"},
                  {"LD.GetItemIdByGuid(' 33 ')", "400"},
                  // No key name at all is refused; an unknown one is item 0.
                  {"Show(pcall(LD.GetIdByKeyName, nil))", "false Value cannot be null. (Parameter 'key')"},
                  {"Show(pcall(LD.GetIdByKeyName, 'no such item'))", "true 0"}});
}

TEST_F(ItemsScriptTest, EquipmentSitesAndTheOneShotPreSelection)
{
    // Item 111 answers site 6 through the row added in SetUp; 999 answers 11.
    EXPECT_EQ(Lua(R"lua(return Show(LD.GetEquipSite(111), LD.GetEquipSite(999)))lua"), "6 11");
    // Reading a pre-selection consumes it, so each second read gives 0. The guid is 2^64 - 1,
    // built from a text because a Lua number holds whole numbers exactly only up to 2^53.
    EXPECT_EQ(Lua(R"lua(LD.SetEnhanceDefaultFirstGuid(uint64.new("18446744073709551615"))
LD.SetEnhanceDefaultFirstId(7)
return Show(LD.GetEnhanceDefaultFirstGuid(), LD.GetEnhanceDefaultFirstGuid(), LD.GetEnhanceDefaultFirstId(),
  LD.GetEnhanceDefaultFirstId(), LD.GetDefaultFirstGemGuid()))lua"),
              "18446744073709551615 0 7 0 0");
}

// With no guards the six record and list queries give nil, but the count is 0 and the current line
// index is 10. The level limit answers 1 for a name with no global row and -1 for ForgeLevel.
TEST_F(ItemsScriptTest, GuardListsAreNilWithoutGuardsAndTheLevelLimitAnswersOneOrMinusOne)
{
    SetGlobal("ForgeLevel", "30");
    FunctionRow(5, "bag", 1);
    CorvaGame::FunctionOpenDataManager::Instance().Init();
    EXPECT_EQ(Lua(R"lua(LD.SetFunctionOpen(5)
return Show(LD.GetGuardGuid_Active(), LD.GetGuardList_Have_Sorted(), LD.GetLineIndex(), LD.GetGuardInfo_ById(3),
  LD.GteInfoBy_Guid("12"), LD.GetGuardAttribute_ByGuid("12"), LD.GuardCount_Have(), LD.GetCurrentLineIndex(),
  LD.GetUpdateQualityState(), LD.IsFunctionReachLevelLimit("NoSuchRow"), LD.IsFunctionReachLevelLimit("ForgeLevel"),
  LD.GetFunctionOpen(5), LD.GetFunctionOpen(6)))lua"),
              "nil nil nil nil nil nil 0 10 false 1 -1 true false");
    // Opening function 5 raises exactly one message; asking about function 6 raises none.
    EXPECT_EQ(RaisedTexts(), (std::vector<std::string>{"open:5"}));
}

TEST_F(ItemsScriptTest, AnItemRecordHeldByAScriptOutlivesTheManagersClear)
{
    Open(container_type::container_type_bag, 20);
    AddItem(container_type::container_type_bag, 31, EquipId, 2)->Info()->amount = 5;
    // held and list are globals so that the next chunk can still reach them after the Clear. Both
    // lead to the same record, since list[1] == held.
    ASSERT_EQ(Lua(R"lua(held = LD.GetItemInfoInBag(31)
list = LD.GetItemsInBagByItemId(100, C.container_type_bag)
return Show(held.guid, held.Info.amount, #list, list[1] == held))lua"),
              "31 5 1 true");
    // Clear resets the record in place: guid 31 and index 2 both become 0, and Info becomes nil. A
    // script holding it reads blank values instead of failing.
    Items().Clear();
    // Dropping the instance as well shows that the held record does not depend on it; the last
    // lookup is answered anew and finds nothing.
    Manager::ResetInstanceForTests();
    EXPECT_EQ(Lua(R"lua(return Show(held.guid, held.Info, list[1].index, LD.GetItemInfoInBag(31)))lua"),
              "0 nil 0 nil");
}

} // namespace
} // namespace SkillTest
