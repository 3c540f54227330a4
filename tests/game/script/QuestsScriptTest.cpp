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
    EXPECT_EQ(Lua(R"lua(local received = LD.GetAllQuest(true)
held = received[1][1]
local open = LD.GetAllQuest(false)
local show = LD.GetQuestShowInfo(4)
local ext = LD.GetQuestExts()
return Show(#received, held.task_id, held.task_name, held.task_type, held.display_location, open[1][1].task_name,
  show.TaskID, show.Name, LD.GetQuestShowInfo(3, 4).Name, LD.GetQuestShowInfo(9), #ext, ext[1].Name,
  LD.IsNeedInitPos(), LD.IsNeedInitPos(), tostring(LD.StringToUlong("18446744073709551615")), LD.StringToUlong("x"),
  LD.GetIsDirectTransfer()))lua"),
              "1 1 Letters 3 true Herbs 4 Herbs Herbs nil 2 Letters true false 18446744073709551615 0 false");

    Quests().Clear();
    QuestDataManager::ResetInstanceForTests();
    EXPECT_EQ(
        Lua(R"lua(return Show(held.task_id, held.task_name, #LD.GetAllQuest(true), LD.GetQuestShowInfo(1)))lua"),
        "1 Letters 0 nil");
}

} // namespace
} // namespace QuestTest
