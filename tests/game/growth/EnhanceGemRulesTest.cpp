// The gem inlay rules: the table columns, the server's rules switched on and off, unreadable entries,
// the rule cap, the per-equipment cache and the embed red points built on them.

#include <algorithm>
#include <string>

#include "framework/log/ReceivedValueLine.h"
#include "framework/serialization/JsonSerializerUtility.h"
#include "platform/runtime/BoxedDictionary.h"
#include "tests/game/growth/EnhanceTestSupport.h"

namespace
{

using namespace EnhanceTest;

// Equipment: helmet type 2 (subtypes 1 and 2, the second for sex 1 only); weapon type 1 has no item row.
constexpr uint16_t Helmet = 1101;
constexpr uint16_t FemaleHelmet = 1102;
constexpr uint16_t Rowless = 1103;
// Gems: red fits helmets of every subtype by the columns; blue only subtype 2; green is no gem.
constexpr uint16_t Red = 1201;
constexpr uint16_t Blue = 1202;
constexpr uint16_t RedHigher = 1203;
constexpr uint16_t Green = 1204;

class EnhanceGemRulesTest : public EnhanceItemFixture
{
protected:
    void SetUp() override
    {
        EnhanceItemFixture::SetUp();
        AddEquip(Helmet, 2, 1);
        AddEquip(FemaleHelmet, 2, 2, 1);
        auto rowless = std::make_shared<item_equip>();
        rowless->Id = Rowless;
        rowless->Type = 2;
        rowless->SubType = 1;
        item_equipDataPool::Instance().Add(Rowless, rowless);
        AddGem(Red, 1, 2, 0, 5, 70);
        AddGem(Blue, 1, 2, 2, 6, 71);
        AddGem(RedHigher, 2, 2, 0, 5, 70);
        AddMaterial(Green, 3)->InlayType = 2;
    }

    // The server's form as the form handler passes it on.
    void Form(const std::string& json)
    {
        bool ok = false;
        const Boxed form = CorvaFramework::JsonSerializerUtility::Decode(json, ok);
        ASSERT_TRUE(ok) << json;
        const auto object = form.AsDictionary();
        ASSERT_TRUE(object);
        const Boxed* flag = object->Find(Boxed("switch"));
        const Boxed* table = object->Find(Boxed("table"));
        Enhance().SetGemInlayRule(flag != nullptr && flag->ToString() == "on",
                                  table != nullptr && table->AsList() ? *table : Boxed());
    }
    static std::string Rule(int type, int subType, int sex, const std::string& gems)
    {
        return "{\"Equip_Type\":\"" + std::to_string(type) + "\",\"Equip_SubType\":\"" +
               std::to_string(subType) + "\",\"Sex\":\"" + std::to_string(sex) + "\",\"Gem_Type\":[" + gems +
               "]}";
    }
    // Whether each gem fits each piece, without the cache.
    std::string Fits(uint16_t equip)
    {
        std::string text;
        const auto row = item_equipDataPool::Instance().Get(equip);
        for (const uint16_t gem : {Red, Blue, RedHigher, Green})
        {
            text +=
                Enhance().CheckCanEmbedGemByRule(row.get(), item_materialDataPool::Instance().Get(gem).get())
                    ? "1"
                    : "0";
        }
        return text;
    }
};

TEST_F(EnhanceGemRulesTest, TheColumnsDecideUntilTheServerSwitchesItsRulesOnAndOffKeepsThem)
{
    // Before the first form nothing fits, although the columns would allow it.
    EXPECT_FALSE(Enhance().CheckCanEmbedGem(Helmet, Red));
    EXPECT_TRUE(Enhance().CanEmbedDic().empty());

    Form("{\"switch\":\"off\",\"table\":[" + Rule(2, 0, 0, "\"6\"") + "]}");
    EXPECT_TRUE(Enhance().InitGemInlayRule());
    EXPECT_FALSE(Enhance().NewGemInlayRuleSwitch());
    EXPECT_TRUE(Enhance().GemInlayRules().empty());
    EXPECT_EQ(Fits(Helmet), "1010"); // InlaySubType 0 fits every subtype; blue wants subtype 2
    EXPECT_EQ(Fits(FemaleHelmet), "1110");
    EXPECT_EQ(Fits(Rowless), "0000"); // no item row: no gem under either rule set

    // Subtype 0 and sex 0 fit every subtype and both sexes; a sex rule only its own.
    Form("{\"switch\":\"on\",\"table\":[" + Rule(2, 0, 0, "6") + "," + Rule(2, 2, 1, "\"5\"") + "]}");
    EXPECT_TRUE(Enhance().NewGemInlayRuleSwitch());
    ASSERT_EQ(Enhance().GemInlayRules().size(), 2u);
    EXPECT_EQ(Enhance().GemInlayRules()[1].GemType, std::vector<int32_t>{5});
    EXPECT_EQ(Fits(Helmet), "0100");
    EXPECT_EQ(Fits(FemaleHelmet), "1110");
    EXPECT_EQ(Fits(Rowless), "0000");

    // Off keeps the server's rules in the list and records the switch: the columns answer again.
    Form("{\"switch\":\"no\",\"table\":[]}");
    EXPECT_FALSE(Enhance().NewGemInlayRuleSwitch());
    EXPECT_EQ(Enhance().GemInlayRules().size(), 2u);
    EXPECT_EQ(Fits(Helmet), "1010");

    // On without a table: no rule is in force.
    Form("{\"switch\":\"on\",\"table\":{}}");
    EXPECT_TRUE(Enhance().GemInlayRules().empty());
    EXPECT_EQ(Fits(FemaleHelmet), "0000");
}

TEST_F(EnhanceGemRulesTest, AnEntryThatDoesNotReadEndsTheUpdateThereAndTheListStopsAtItsCap)
{
    const std::vector<std::string> bad = {
        "7",
        "{\"Equip_Type\":\"2\",\"Equip_SubType\":\"0\",\"Gem_Type\":[5]}",
        "{\"Equip_Type\":\"x\",\"Equip_SubType\":\"0\",\"Sex\":\"0\",\"Gem_Type\":[5]}",
        "{\"Equip_Type\":\"2\",\"Equip_SubType\":\"0\",\"Sex\":\"0\",\"Gem_Type\":\"5\"}",
        "{\"Equip_Type\":\"2\",\"Equip_SubType\":\"0\",\"Sex\":\"0\",\"Gem_Type\":[5,3.5]}",
        "{\"Equip_Type\":\"2147483648\",\"Equip_SubType\":\"0\",\"Sex\":\"0\",\"Gem_Type\":[5]}",
    };
    for (const std::string& entry : bad)
    {
        SCOPED_TRACE(entry);
        // The rules before the bad entry stay, the ones after it are not read; flag and switch are set.
        CorvaFramework::ReceivedValueLine::ForgetAll();
        log.Clear();
        Form("{\"switch\":\"on\",\"table\":[" + Rule(1, 0, 0, "1") + "," + entry + "," +
             Rule(2, 0, 0, "-5") + "]}");
        ASSERT_EQ(Enhance().GemInlayRules().size(), 1u);
        EXPECT_EQ(Enhance().GemInlayRules()[0].EquipType, 1);
        EXPECT_TRUE(Enhance().InitGemInlayRule());
        EXPECT_TRUE(Enhance().NewGemInlayRuleSwitch());
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("gem inlay rule 1 does not read"), std::string::npos)
            << log.Errors()[0];
    }
    Form("{\"switch\":\"on\",\"table\":[" + Rule(2, 0, 0, "-5") + "]}");
    ASSERT_EQ(Enhance().GemInlayRules().size(), 1u);
    EXPECT_EQ(Enhance().GemInlayRules()[0].GemType, std::vector<int32_t>{-5});

    std::string many;
    for (size_t i = 0; i < EnhanceDataManager::MaxGemInlayRules + 3; ++i)
    {
        many += (i == 0 ? "" : ",") + Rule(static_cast<int>(i), 0, 0, "1");
    }
    log.Clear();
    Form("{\"switch\":\"on\",\"table\":[" + many + "]}");
    EXPECT_EQ(Enhance().GemInlayRules().size(), EnhanceDataManager::MaxGemInlayRules);
    EXPECT_EQ(Enhance().GemInlayRules().back().EquipType, 1023);
    EXPECT_EQ(log.Errors().size(), 1u);
}

// Red points and windows ask about the same pieces again and again: one line per piece without its
// rows, also across a Clear, and none for a piece that has them.
TEST_F(EnhanceGemRulesTest, APieceWithoutItsRowsIsReportedOncePerKind)
{
    constexpr uint16_t Unknown = 1199; // no item_equip row either
    Form("{\"switch\":\"off\",\"table\":[]}");
    log.Clear();
    const auto reported = [this](uint16_t equip)
    {
        const std::string line = "EnhanceDataManager: equipment " + std::to_string(equip) +
                                 " has no item_equip or item row; no gem fits it";
        const auto texts = log.Texts();
        return std::count(texts.begin(), texts.end(), line);
    };
    for (int round = 0; round < 3; ++round)
    {
        for (const uint16_t gem : {Red, Blue, Green})
        {
            EXPECT_FALSE(Enhance().CheckCanEmbedGem(Rowless, gem));
            EXPECT_FALSE(Enhance().CheckCanEmbedGem(Unknown, gem));
            EXPECT_EQ(Enhance().CheckCanEmbedGem(Helmet, gem), gem == Red);
        }
    }
    EXPECT_EQ(reported(Rowless), 1);
    EXPECT_EQ(reported(Unknown), 1);
    EXPECT_EQ(log.Texts().size(), 2u) << "nothing for the helmet";

    Enhance().Clear();
    EXPECT_FALSE(Enhance().CheckCanEmbedGem(Rowless, Red));
    EXPECT_EQ(reported(Rowless), 1);
}

TEST_F(EnhanceGemRulesTest, TheCacheFillsPerPieceIsNotRefilledByExtra1AndOnlyClearEmptiesIt)
{
    Form("{\"switch\":\"off\"}");
    // Never tested: an empty answer although gems fit.
    EXPECT_TRUE(Enhance().GetEquipCanEmbedGemExtra1(FemaleHelmet).empty());
    EXPECT_TRUE(Enhance().CanEmbedDic().empty());

    EXPECT_FALSE(Enhance().CheckCanEmbedGem(FemaleHelmet, Green));
    ASSERT_EQ(Enhance().CanEmbedDic().count(FemaleHelmet), 1u);
    EXPECT_EQ(Enhance().CanEmbedDic().at(FemaleHelmet), (std::vector<uint16_t>{Red, Blue, RedHigher}));
    // Red and its higher level share Extra1 70: one entry, in the order of the first gem carrying it.
    EXPECT_EQ(Enhance().GetEquipCanEmbedGemExtra1(FemaleHelmet), (std::vector<uint32_t>{70, 71}));

    // A piece no gem fits is not stored.
    EXPECT_FALSE(Enhance().CheckCanEmbedGem(Rowless, Red));
    EXPECT_EQ(Enhance().CanEmbedDic().count(Rowless), 0u);

    // New rules leave the cached answers alone.
    Form("{\"switch\":\"on\",\"table\":[]}");
    EXPECT_TRUE(Enhance().CheckCanEmbedGem(FemaleHelmet, Blue));
    EXPECT_FALSE(Enhance().CheckCanEmbedGem(Helmet, Red));

    Enhance().Clear();
    EXPECT_TRUE(Enhance().CanEmbedDic().empty());
    EXPECT_TRUE(Enhance().InitGemInlayRule());
    EXPECT_TRUE(Enhance().NewGemInlayRuleSwitch());
    EXPECT_FALSE(Enhance().CheckCanEmbedGem(FemaleHelmet, Blue));
}

TEST_F(EnhanceGemRulesTest, AGemIsWorthEmbeddingIntoAnEmptyOrLowerDrilledHole)
{
    Form("{\"switch\":\"off\"}");
    Put(container_type::container_type_bag, 50, Red, 0);
    Put(container_type::container_type_bag, 51, RedHigher, 1);
    // Each piece: whether gem 50 (level 1) is worth it, and whether some bag gem (50 or 51, level 2) is.
    struct Case
    {
        EquipState state;
        bool worth;
        bool anyWorth;
    };
    const std::vector<Case> cases = {
        {{.drilled = 0, .gems = {0}}, false, false},
        {{.drilled = 1, .gems = {0}}, true, true},
        {{.drilled = 1, .gems = {Red}}, false, true}, // same level in the full hole; the higher one is
        {{.drilled = 1, .gems = {RedHigher}}, false, false},
        {{.drilled = 1, .gems = {RedHigher, 0}}, false, false}, // the empty hole is not drilled
        {{.drilled = 2, .gems = {RedHigher, 0}}, true, true},
        {{.drilled = 1, .gems = {1299}}, false, false}, // a hole whose gem has no row is skipped
    };
    uint64_t guid = 100;
    for (const Case& c : cases)
    {
        ++guid;
        Wear(guid, FemaleHelmet, static_cast<uint16_t>(guid - 100), c.state);
        EXPECT_EQ(Enhance().CheckRedPointCanEmbed(guid, 50), c.worth) << "piece " << guid;
        EXPECT_EQ(Enhance().CheckRedPointCanEmbed(guid), c.anyWorth) << "piece " << guid;
        Items().RemoveItemInfoInBag(guid);
    }
    // A gem in the bag is no worn piece; the embed page remembers the piece it found.
    Put(container_type::container_type_bag, 60, FemaleHelmet, 2, 1, EquipBytes({.drilled = 1, .gems = {0}}));
    EXPECT_FALSE(Enhance().CheckRedPointCanEmbed(60));
    EXPECT_FALSE(Enhance().CheckRedPointInEmbedSubPage(0));
    Wear(70, FemaleHelmet, 0, {.drilled = 1, .gems = {0}});
    EXPECT_FALSE(Enhance().CheckRedPointInEmbedSubPage(2));
    EXPECT_TRUE(Enhance().CheckRedPointInEmbedSubPage(1));
    EXPECT_EQ(Enhance().GetFirstRedPointGuidInEquipUI(), 70u);
}

} // namespace
