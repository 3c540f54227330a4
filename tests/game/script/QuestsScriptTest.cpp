// The quest face of "LD" in real LuaJIT over the quest manager on a client of the loopback game server:
// the held quests, their detail views and the tracker entries read by field name, the one-shot position
// flag, and a quest record a script holds across the manager's Clear.

#include "tests/fixtures/CDebugCapture.h"
#include "tests/game/quest/QuestTestSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace QuestTest
{
namespace
{

class QuestsScriptTest : public CorvaTest::ScriptFaceFixture<QuestFixture>
{
};

TEST_F(QuestsScriptTest, QuestRecordsAreReadByFieldNameAndOutliveTheManagersClear)
{
    AddQuest(Q(1).Type(3).Received(true).Name("Letters"));
    AddQuest(Q(4).Type(3).Name("Herbs"));
    FlushUpdate();
    ExpectValues(R"lua(local received = LD.GetAllQuest(true)
held = received[1][1]
local open = LD.GetAllQuest(false)
local show = LD.GetQuestShowInfo(4)
local ext = LD.GetQuestExts())lua",
                 {{"#received", "1"},
                  {"held.task_id", "1"},
                  {"held.task_name", "Letters"},
                  {"held.task_type", "3"},
                  {"held.display_location", "true"},
                  {"open[1][1].task_name", "Herbs"},
                  {"show.TaskID", "4"},
                  {"show.Name", "Herbs"},
                  {"LD.GetQuestShowInfo(3, 4).Name", "Herbs"},
                  {"LD.GetQuestShowInfo(9)", "nil"},
                  {"#ext", "2"},
                  {"ext[1].Name", "Letters"},
                  {"LD.IsNeedInitPos()", "true"},
                  {"LD.IsNeedInitPos()", "false"},
                  {"tostring(LD.StringToUlong('18446744073709551615'))", "18446744073709551615"},
                  {"LD.StringToUlong('x')", "0"},
                  {"LD.GetIsDirectTransfer()", "false"}});

    Quests().Clear();
    QuestDataManager::ResetInstanceForTests();
    EXPECT_EQ(
        Lua(R"lua(return Show(held.task_id, held.task_name, #LD.GetAllQuest(true), LD.GetQuestShowInfo(1)))lua"),
        "1 Letters 0 nil");
}

// The tracker's list is the manager's own, refilled by each update: one kept before an update shows it,
// while a kept entry is the record that update made and stays as it was.
TEST_F(QuestsScriptTest, AKeptTrackerListFollowsTheUpdatesAndAKeptEntryStaysAsMade)
{
    EXPECT_EQ(Lua("Kept = LD.GetQuestExts() return Show(#Kept)"), "0");
    AddQuest(Q(1).Type(3).Received(true).Name("Letters"));
    FlushUpdate();
    EXPECT_EQ(Lua("First = Kept[1] return Show(#Kept, First.Name, rawequal(Kept, LD.GetQuestExts()))"),
              "1 Letters true");
    raisedMessages.clear();
    AddQuest(Q(4).Type(3).Name("Herbs"));
    FlushUpdate();
    EXPECT_EQ(Lua("return Show(#Kept, Kept[2].Name, First.Name, rawequal(First, Kept[1]))"), "2 Herbs Letters false");
    EXPECT_EQ(Lua("Kept[1] = 5 return 'written'").value_or("").rfind("error:", 0), 0u);
}

} // namespace
} // namespace QuestTest
