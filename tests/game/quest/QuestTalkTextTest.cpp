// The texts of the NPC dialogue: the quest dialogue's options, an NPC's quest states and the functions of
// an NPC's talk text; the logic script hears each build.

#include "framework/net/WireText.h"
#include "game/quest/QuestDataManager.h"
#include "protocol/messages/ClientGSMessages.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace
{

using namespace NetworkProtocol;
using CorvaGame::QuestDataManager;
using Entries = std::vector<std::array<std::string, 4>>;

std::vector<int8_t> Gbk(const std::string& utf8)
{
    const std::string encoded = CorvaFramework::WireText::Encode(utf8);
    return std::vector<int8_t>(encoded.begin(), encoded.end());
}

class QuestTalkTextTest : public testing::Test
{
protected:
    void SetUp() override { QuestDataManager::ResetInstanceForTests(); }
    void TearDown() override { QuestDataManager::ResetInstanceForTests(); }
    static QuestDataManager& Quests() { return QuestDataManager::Instance(); }
};

TEST_F(QuestTalkTextTest, SplitTextReadsTheFunctionsOfAnNpc)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::optional<Entries> entries;
    };
    const Case cases[] = {
        {"nil", "nil", std::nullopt},
        {"three fields with a '>' in the third", "#a*b*c>d", Entries{{"c", "b", "99", "|a"}}},
        {"a first piece without '#' is skipped", "intro\n \n#a*1*x\n \n#b*2*y",
         Entries{{"x", "1", "99", "|a"}, {"y", "2", "99", "|b"}}},
        {"a first piece with '#' is kept", "#a*1*x\n \n#b*2*y",
         Entries{{"x", "1", "99", "|a"}, {"y", "2", "99", "|b"}}},
        {"empty pieces are dropped", "#z\n \n\n \n#a*1*x\n \n", Entries{{"x", "1", "99", "|a"}}},
        {"double line ends split like '|'", "#a*1*x\n\nb*2*y\nc*3*z",
         Entries{{"x", "1", "99", "|a"}, {"y", "2", "99", "b"}, {"z", "3", "99", "c"}}},
        {"a label with '@' keeps what lies before the second '@'", "#k#l@m@n*4*t",
         Entries{{"t", "4", "99", "|k|l@m"}}},
        {"a label with one '@'", "#k@m*4*t", Entries{{"t", "4", "99", "|k@m"}}},
        {"pieces without a third field are skipped", "#a*1\n \n#one\n \n#b*2*",
         Entries{{"", "2", "99", "|b"}}},
        {"no pieces", "", Entries{}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuestDataManager::SplitText(c.text), c.entries);
    }
}

QUEST_STATE_ITEM::Ptr Item(const std::string& title, uint32_t id, uint8_t state)
{
    auto item = QUEST_STATE_ITEM::Create();
    item->title = title;
    item->template_id = id;
    item->state = state;
    return item;
}

TEST_F(QuestTalkTextTest, ParseQuestStatesWritesTheCountThenEveryEntry)
{
    struct Case
    {
        const char* name;
        uint16_t num;
        size_t items;
        std::string text;
    };
    const Case cases[] = {
        {"num 0 with three entries", 0, 3, ""},
        {"every entry", 3, 3, "3,甲|1|0:乙|2|3:丙|4294967295|255"},
        // The count goes out as written, and every entry after it whatever the count says.
        {"a count above the entries", 9, 2, "9,甲|1|0:乙|2|3"},
        {"a count below the entries", 1, 3, "1,甲|1|0:乙|2|3:丙|4294967295|255"},
        {"a count without entries", 2, 0, "2,"},
        {"no entries", 0, 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QUEST_STATES_INFO states;
        states.num = c.num;
        const std::vector<std::tuple<std::string, uint32_t, uint8_t>> all = {
            {"甲", 1, 0}, {"乙", 2, 3}, {"丙", 4294967295u, 255}};
        for (size_t i = 0; i < c.items; ++i)
        {
            states.item.push_back(Item(std::get<0>(all[i]), std::get<1>(all[i]), std::get<2>(all[i])));
        }
        EXPECT_EQ(Quests().ParseQuestStates(states), c.text);
    }
}

TEST_F(QuestTalkTextTest, ParseQuestTalkItermEndsEveryOptionButTheLastEntryWithAColon)
{
    auto option = [](uint16_t id, const std::string& text)
    {
        auto sel = QUEST_SEL_INFO::Create();
        sel->talk_sel_id = id;
        sel->talk_sel_text = Gbk(text);
        sel->talk_sel_len = static_cast<uint16_t>(sel->talk_sel_text.size());
        return sel;
    };
    const auto yes = option(1, "接受");
    const auto no = option(2, "离开");
    const auto empty = option(3, "");
    struct Case
    {
        const char* name;
        std::vector<const QUEST_SEL_INFO*> options;
        std::string text;
    };
    const Case cases[] = {
        {"none", {}, ""},
        {"one", {yes.get()}, "1|4|接受"},
        {"all shown", {yes.get(), no.get()}, "1|4|接受:2|4|离开"},
        {"an empty option in the middle ends the list", {yes.get(), empty.get(), no.get()}, "1|4|接受:"},
        {"an empty last entry", {yes.get(), no.get(), empty.get()}, "1|4|接受:2|4|离开:"},
        {"an empty first option", {empty.get(), yes.get()}, ""},
        {"a missing option ends the list", {yes.get(), nullptr, no.get()}, "1|4|接受:"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Quests().ParseQuestTalkIterm(c.options), c.text);
    }
}

} // namespace
