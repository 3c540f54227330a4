// Quest texts with placeholders expanded into rich-text links from the own role, the quest's tracking
// target and its target NPC, with the tracking numbers each counter records.

#include <string>
#include <vector>

#include "framework/gui/GUIRichText.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/SceneObject.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/framework/gui/FontTestSupport.h"
#include "tests/game/quest/QuestMarkupTestSupport.h"
#include "tests/platform/testkit/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace QuestMarkupSupport;

// Sends quest texts through ParseDailogueSpecialSymbol and compares the whole returned string, so
// text around a placeholder is checked along with the link. The table covers single expansions,
// all of them for one quest id against the role, rows and map that QuestFixture sets up. The
// separate tests cover what needs more than one call or another setup: recorded counters, a
// deleted role, the size and placeholder limits with their log lines, and the reading of links
// back out of a rich text.
struct MarkupCase
{
    const char* name;
    const char* text;
    const char* track; // JSON of the tracking target
    // The full output. A placeholder that can't be expanded stays as its bare symbol: its
    // parameters are dropped and the dollars kept.
    const char* expected;
};

// The client values come from QuestFixture: level 25, role row 3 with sex 1, and job 2, which
// picks 乙, the second of the three faction texts. Dollars pair from left to right, so in "$name$ $
// $level$" the third and fourth enclose a lone space and the fifth has no partner, which leaves
// level unexpanded. Goals are matched by their JSON keys, and a goal that yields no link does not
// stop the later ones.
const std::vector<MarkupCase> Cases = {
    {"a repeated client symbol is replaced everywhere", "$name$和$name$", "",
     "#NPCLINK<STR:阿明>#和#NPCLINK<STR:阿明>#"},
    {"the sex picks the first text for sex 1", "$sex(他/她)$", "", "#NPCLINK<STR:他>#"},
    {"one sex text is too few: the bare symbol", "$sex(他)$", "", "$sex$"},
    {"level", "等级$level$", "", "等级#NPCLINK<STR:25>#"},
    {"faction without parameters: the school name", "$faction$", "", "#NPCLINK<STR:剑派>#"},
    {"faction with parameters: the job-th", "$faction(甲/乙/丙)$", "", "#NPCLINK<STR:乙>#"},
    {"a job past the faction list: the bare symbol", "$faction(甲)$", "", "$faction$"},
    {"role", "$role$", "", "#NPCLINK<STR:侠客>#"},
    {"the four-dollar pairing skips the text between pairs", "$name$ $ $level$", "",
     "#NPCLINK<STR:阿明># $ $level$"},
    {"an unpaired last dollar is ignored", "a$name$b$c", "", "a#NPCLINK<STR:阿明>#b$c"},
    {"item from the random keys", "$item$",
     R"([{"random_item_id":501,"random_item_count":1,"random_item_count_required":5,"random_item_dialog":2}])",
     "#NPCLINK<STR:铁剑（1/5）>#"},
    {"finditem from the special keys", "$finditem$",
     R"([{"special_item_id":501,"special_item_count":2,"special_item_count_required":5,"special_item_dialog":1}])",
     "#ITEMLINK<STR:铁剑（2/5）,ITEMID:501,ACTTYPE:1,QUESTID:77>#"},
    {"two item goals give two links", "$item$",
     R"([{"special_item_id":501,"special_item_count_required":2},{"special_item_id":502,"special_item_count_required":3},7])",
     "#NPCLINK<STR:铁剑（0/2）>##NPCLINK<STR:药草（0/3）>#"},
    {"an item without a row adds nothing", "$item$", R"([{"special_item_id":999}])", "$item$"},
    {"a bad number skips its goal only", "$item$",
     R"([{"special_item_id":"five"},{"special_item_id":502,"special_item_count_required":1}])",
     "#NPCLINK<STR:药草（0/1）>#"},
    {"monster", "$monster$",
     R"([{"kill_monster_id":601,"kill_map_id":10,"kill_left":3,"kill_top":4,"kill_width":5,"kill_height":6,"kill_count":2,"kill_count_required":9}])",
     "#MONSTERLINK<STR:野狼（2/"
     "9）,MAPID:10,LEFT:3,TOP:4,WIDTH:5,HEIGHT:6,MONSTERID:601,QUESTID:77,TARGETNUM:9>#"},
    {"killnpc prefers the generate keys, map 0 without a place", "$killnpc$",
     R"([{"generate_boss_id":701,"generate_boss_kill_count_required":1,"permanent_boss_id":999}])",
     "#NPCLINK<STR:老张（0/1）,NPCID:701>#"},
    {"killnpc with its own name and a place", "$killnpc$",
     R"([{"permanent_boss_id":701,"permanent_boss_kill_count":1,"permanent_boss_kill_count_required":2,"permanent_boss_map_id":10,"permanent_boss_loc_x":5,"permanent_boss_loc_y":6,"permanent_boss_name":"恶霸"}])",
     "#NPCLINK<STR:恶霸（1/2）,MAPID:10,X:5,Y:6,NPCID:701>#"},
    {"pet", "$findpet$", R"([{"random_pet_id":801,"random_pet_count_required":1}])",
     "#ITEMLINK<STR:小狗（0/1）,ITEMID:801>#"},
    {"protectnpc has no counter", "$protectnpc$", R"([{"escort_npc_id":701}])", "#NPCLINK<STR:老张>#"},
    {"winnum", "$winnum$", R"([{"fight_map_id":10,"fight_count":1,"fight_count_required":3}])",
     "#NPCLINK<STR:（1/3）>#"},
    {"goto without desc shows the map name, with the NPC", "$goto$",
     R"([{"goto_map_id":10,"goto_x":7,"goto_y":8,"npc_id":701}])",
     "#NPCLINK<STR:长安,MAPID:10,X:7,Y:8,NPCID:701>#"},
    {"goto with desc and no NPC", "$goto$", R"([{"goto_map_id":10,"goto_x":7,"goto_y":8,"desc":"城门"}])",
     "#NPCLINK<STR:城门,MAPID:10,X:7,Y:8>#"},
    {"goto on map 0 adds nothing", "$goto$", R"([{"goto_map_id":0,"goto_x":7}])", "$goto$"},
    {"useitem", "$useitem$", R"([{"goto_map_id":10,"goto_x":7,"goto_y":8,"useitem":502}])",
     "#NPCLINK<STR:药草,MAPID:10,X:7,Y:8,USEITEMID:502,TASKID:77>#"},
    {"map without parameters: the plain name", "$map$", R"([{"kill_map_id":10}])", "#NPCLINK<STR:长安>#"},
    {"map with two parameters: the bare symbol", "$map(1/2)$", R"([{"kill_map_id":10}])", "$map$"},
    {"map with walk flags keeps the point", "$map(10/20/3/T=1/M=1)$", R"([{"kill_map_id":10}])",
     "#NPCLINK<STR:长安,MAPID:10,X:10,Y:20,R:3,AUTOMOVE_INTERRUPT:T=1,AUTOMOVE_TYPE:M=1,TASKID:77>#"},
    {"map of radius 0 without a type", "$map(10/20/0)$", R"([{"fight_map_id":10}])",
     "#NPCLINK<STR:长安,MAPID:10,X:10,Y:20,R:0,TASKID:77>#"},
    {"mappos takes the first row with a map", "$mappos$",
     R"([{"kill_map_id":0,"kill_left":1,"kill_top":2,"generate_boss_map_id":10,"generate_boss_loc_x":7,"generate_boss_loc_y":8}])",
     "#NPCLINK<STR:长安(7,8)>#"},
    {"mappos on an unknown map adds nothing", "$mappos$", R"([{"kill_map_id":99}])", "$mappos$"},
    {"takenpc", "交给$takenpc$", "", "交给#NPCLINK<STR:老张,NPCID:701>#"},
    {"showui with two parameters", "$showui(打开/BagUI)$", "", "#SHOWUI<STR:打开,UIWndName:BagUI>#"},
    {"showui with three parameters", "$showui(打开/BagUI/2)$", "",
     "#SHOWUI<STR:打开,UIWndName:BagUI,UIIndex:2>#"},
    {"showui with one parameter", "$showui(打开)$", "", "$showui$"},
    {"showui with four parameters", "$showui(a/b/c/d)$", "", "$showui$"},
    {"a symbol that is never expanded loses its parameters", "$money(5)$", "", "$money$"},
};

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class QuestMarkupTest : public QuestFixture
{
};

TEST_F(QuestMarkupTest, EachSymbolExpandsToItsLink)
{
    for (const MarkupCase& c : Cases)
    {
        SCOPED_TRACE(c.name);
        // All rows use quest id 77 and several track item 501 with different required counts (5, 5
        // and 2). A fresh manager keeps the quest and counters of one row out of the next.
        CorvaGame::QuestDataManager::ResetInstanceForTests();
        const auto quest = AddQuest(QuestId, c.track);
        ASSERT_NE(quest, nullptr);
        // AddQuest sets 701 as the commit NPC by default, which is where the takenpc row gets its
        // name and id.
        const uint64_t target = CorvaGame::QuestDataManager::GetTargetNPC(quest.get());
        EXPECT_EQ(Quests().ParseDailogueSpecialSymbol(c.text, quest->track_target,
                                                      static_cast<int32_t>(target), QuestId),
                  c.expected);
    }
}

// Expanding a goal also records its required count under the quest and track ids, so the lookups
// below depend on the expansions before them.
TEST_F(QuestMarkupTest, CountersRecordTheRequiredCount)
{
    // The second goal's numbers exceed 16 bits: 66137 is 65536 + 601 and 65538 is 65536 + 2. The
    // goal has no map or area keys, so those link fields come out as 0.
    const auto quest =
        AddQuest(QuestId, R"([{"special_item_id":501,"special_item_count":1,"special_item_count_required":4},
        {"kill_monster_id":66137,"kill_count":65538,"kill_count_required":6}])");
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(Quests().ParseDailogueSpecialSymbol("$item$", quest->track_target, 0, QuestId),
              "#NPCLINK<STR:铁剑（1/4）>#");
    EXPECT_EQ(Quests().FindQuestTrackMaxNum(QuestId, SwordId), 4u);
    // The same goal under another symbol. ACTTYPE is 0 because the goal carries no
    // special_item_dialog.
    EXPECT_EQ(Quests().ParseDailogueSpecialSymbol("$finditem$", quest->track_target, 0, QuestId),
              "#ITEMLINK<STR:铁剑（1/4）,ITEMID:501,ACTTYPE:0,QUESTID:77>#")
        << "the second expansion still shows the goal's count";
    EXPECT_EQ(Quests().FindQuestTrackMaxNum(QuestId, SwordId), 4u) << "both record the same required count";
    auto count = NetworkProtocol::QuestTrackCountNtf::Create();
    count->quest_id = QuestId;
    count->track_id = SwordId;
    // Differs from the 1 in the goal's JSON, so the next expansion shows which of the two counts
    // is used.
    count->track_count = 3;
    Quests().OnRecv_QuestTrackCountNtf(*count);
    EXPECT_EQ(Quests().ParseDailogueSpecialSymbol("$item$", quest->track_target, 0, QuestId),
              "#NPCLINK<STR:铁剑（3/4）>#")
        << "the server's count replaces it";
    // 66137 and 65538 are taken to 16 bits: the wolf, its count 2, recorded under 601.
    EXPECT_EQ(Quests().ParseDailogueSpecialSymbol("$monster$", quest->track_target, 0, QuestId),
              "#MONSTERLINK<STR:野狼（2/6）,MAPID:0,LEFT:0,TOP:0,WIDTH:0,HEIGHT:0,MONSTERID:66137,QUESTID:77,"
              "TARGETNUM:6>#");
    // The record is found under 601, although the link keeps the full 66137 as its MONSTERID.
    EXPECT_EQ(Quests().FindQuestTrackMaxNum(QuestId, WolfId), 6u);
}

TEST_F(QuestMarkupTest, ClientSymbolsNeedTheOwnRole)
{
    // The name and level are read from the own role, so without it both placeholders must come
    // back unchanged.
    Roles().DeleteRole(SelfId);
    EXPECT_EQ(Quests().ParseDailogueSpecialSymbol("$name$ $level$", {}, 0, QuestId), "$name$ $level$");
}

TEST_F(QuestMarkupTest, TheOutputIsCappedAndTheExpansionStopsWithOneLine)
{
    CorvaTest::CDebugCapture capture;
    std::string text;
    // In UTF-8 each name grows from 6 bytes to 21, so 4000 of them take 84000, above the 65536
    // named in the error. The input itself is 24007 bytes, so it is the expansion that passes the
    // cap.
    for (int i = 0; i < 4000; ++i)
    {
        text += "$name$";
    }
    text += "$level$";
    // 4000 names expand past the cap: nothing is replaced, and the level is not reached.
    EXPECT_EQ(Quests().ParseDailogueSpecialSymbol(text, {}, 0, QuestId), text);
    const std::vector<std::string> errors = capture.Errors();
    // Must hold before errors[0] is read. One line also shows that the work ended at the cap and
    // did not report again for the level.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("65536"), std::string::npos) << errors[0];
}

TEST_F(QuestMarkupTest, PlaceholdersPastTheLimitStayAsTheyAre)
{
    CorvaTest::CDebugCapture capture;
    std::string text = "$name$";
    // Starting at 1 counts $name$ as the first placeholder, so the text holds exactly
    // MaxMarkupPlaceholders different ones and the $level$ added below is the first beyond the
    // limit.
    for (size_t i = 1; i < CorvaGame::QuestDataManager::MaxMarkupPlaceholders; ++i)
    {
        text += "$k" + std::to_string(i) + "$";
    }
    // substr(6) cuts the leading "$name$", six characters, which the expected text has as a link.
    // The unknown $k symbols stay as they are.
    EXPECT_EQ(Quests().ParseDailogueSpecialSymbol(text + "$level$$name$", {}, 0, QuestId),
              "#NPCLINK<STR:阿明>#" + text.substr(6) + "$level$#NPCLINK<STR:阿明>#")
        << "a placeholder seen before is still replaced everywhere";
    EXPECT_EQ(capture.Errors().size(), 1u);
}

TEST_F(QuestMarkupTest, ABadGoalFieldReadsZeroAndIsLoggedOnce)
{
    CorvaTest::CDebugCapture capture;
    // Two fields of one goal are bad: 1.5e20 fits no 64-bit integer and "x" is no number. The goal
    // still counts, with 0 of its 4, and the two share one log line.
    const auto quest = AddQuest(
        QuestId, R"([{"winnum":1,"fight_map_id":1.5e20,"fight_count":"x","fight_count_required":4}])");
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(Quests().ParseDailogueSpecialSymbol("$winnum$", quest->track_target, 0, QuestId),
              "#NPCLINK<STR:（0/4）>#");
    EXPECT_EQ(capture.Errors().size(), 1u);
}

TEST_F(QuestMarkupTest, TheTappedTextGivesItsTargetLinksOnly)
{
    CorvaTest::AddFontRows();
    CorvaTest::InstantFonts fonts;
    // The services are held by pointer to a local object, so they must be unset before fonts goes
    // out of scope.
    CorvaFramework::SetTextElementServices(&fonts);
    const auto rich =
        CorvaFramework::GUIRichText::CreateRichText("rich", "", 0, 0, nullptr, 400, 100, "system", false);
    rich->MainGo()->Go()->SetParent(CorvaTest::NewCanvas());
    rich->Label()->SetFontSize(20);
    // Three links with plain spaces between them; the middle one has only a STR part, so it must
    // be missing from the result.
    rich->TextString("#NPCLINK<STR:老张,NPCID:701># #NPCLINK<STR:阿明># #SHOWUI<STR:包,UIWndName:BagUI>#");
    EXPECT_EQ(Quests().GetRichTextUrlInfo(rich),
              (std::vector<std::string>{"STR:老张,NPCID:701", "STR:包,UIWndName:BagUI"}))
        << "a plain name has no target";
    // Done while fonts still exists, so no later test can reach it through the pointer.
    CorvaFramework::SetTextElementServices(nullptr);
    CorvaTest::ClearFontRows();

    // Started only here, so the count below covers the null call alone and not the set-up of the
    // rich text.
    CorvaTest::CDebugCapture capture;
    // A null rich text gives no list at all, which differs from an empty list, and logs one line.
    EXPECT_EQ(Quests().GetRichTextUrlInfo(nullptr), std::nullopt);
    ASSERT_EQ(capture.Texts().size(), 1u);
    EXPECT_EQ(capture.Texts()[0], "！点击的对象既没有寻路数据，也没有打开UI数据");
}

} // namespace
