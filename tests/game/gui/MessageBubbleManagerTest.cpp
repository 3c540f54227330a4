// Bubbles: texts raised in one frame are placed one per frame into three stacked slots; the oldest is
// taken back when all are in use; the script hands slots back through GameGeneralScriptUtility.

#include "tests/game/gui/MessageBoxTestSupport.h"

#include "framework/kernel/MessageModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using CorvaGame::GM;
using CorvaGame::NOTIFY;

class MessageBubbleManagerTest : public MessageBoxTest
{
protected:
    void SetUp() override
    {
        MessageBoxTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartBoxes());
        bus = CorvaFramework::Modules::Message();
        for (const auto& [id, name] :
             {std::pair{GM::ShowMessageBubbleUI, "Show"}, std::pair{GM::ChangeMessageBubblePos, "Move"},
              std::pair{GM::RestMessageBubble, "Rest"},
              std::pair{static_cast<GM>(NOTIFY::OpenWnd), "OpenWnd"}})
        {
            bus->Register(static_cast<int32_t>(id),
                          CorvaFramework::OnMessage(this,
                                                    [this, kind = std::string(name)](const auto& message)
                                                    { Record(kind, message); }));
        }
    }

    void Raise(const std::vector<std::string>& texts)
    {
        for (const std::string& text : texts)
        {
            bus->Send(NOTIFY::ShowMessageBubble, text);
        }
    }

    // The placement messages of each frame that had any, until `frames` frames have passed.
    std::vector<std::string> Frames(int frames)
    {
        std::vector<std::string> groups;
        for (int i = 0; i < frames; ++i)
        {
            Step();
            if (!m_Lines.empty())
            {
                groups.push_back(m_Lines);
                m_Lines.clear();
            }
        }
        return groups;
    }

    CorvaFramework::MessageModule* bus = nullptr;

private:
    void Record(const std::string& kind, const CorvaFramework::BaseMessage& message)
    {
        std::string line = kind + "(";
        for (int32_t i = 0; i < static_cast<int32_t>(message.Params().Count()); ++i)
        {
            line += (i == 0 ? "" : ",") + message.Get(i).ToString();
        }
        m_Lines += (m_Lines.empty() ? "" : " ") + line + ")";
    }

    std::string m_Lines;
};

TEST_F(MessageBubbleManagerTest, BubblesStackOnePerFrameAndTheOldestIsReused)
{
    Wnd("MessageBubbleUI");
    Raise({"a", "b", "c"});
    EXPECT_EQ(Frames(6), (std::vector<std::string>{
                             "Show(0,a,58)",
                             "Move(0,118,True,58) Show(1,b,58)",
                             "Move(0,178,True,118) Move(1,118,True,58) Show(2,c,58)",
                         }));
    Raise({"d"});
    EXPECT_EQ(Frames(4), (std::vector<std::string>{
                             "Rest(0) Move(1,178,True,118) Move(2,118,True,58) Show(0,d,58,False)",
                         }));
    // The script ends the oldest bubble: the next text takes its slot without a take-back.
    Lua("GameGeneralScriptUtility.ReleaseBubbleByIndex(1) GameGeneralScriptUtility.ReleaseBubbleByIndex(7)");
    Raise({"e"});
    EXPECT_EQ(Frames(4), (std::vector<std::string>{"Move(2,178,True,118) Move(0,118,True,58) Show(1,e,58)"}));
    // A younger bubble ends first: the top slot stays at the top and is told so.
    bubbles->ReleaseBubbleByIndex(0);
    Raise({"f"});
    EXPECT_EQ(Frames(4), (std::vector<std::string>{"Move(2,178,True,118) Move(1,118,True,58) Show(0,f,58)"}));
    EXPECT_EQ(bubbles->GetBubblePosYByIndex(2), 178);
    EXPECT_EQ(bubbles->GetBubblePosYByIndex(0), 58);
    EXPECT_EQ(bubbles->GetBubblePosYByIndex(3), 0);
}

TEST_F(MessageBubbleManagerTest, WithoutTheWindowTextsAreDroppedAndServerSelectionAsksForIt)
{
    Raise({"lost"});
    EXPECT_TRUE(Frames(4).empty());
    EXPECT_EQ(bubbles->QueuedCount(), 0u);
    bus->Send(GM::SelectServer);
    EXPECT_EQ(Frames(3), std::vector<std::string>{"OpenWnd(MessageBubbleUI)"});
    // Once the window exists the request is not repeated, and texts are shown.
    Wnd("MessageBubbleUI");
    bus->Send(GM::SelectServer);
    Raise({"kept"});
    EXPECT_EQ(Frames(4), std::vector<std::string>{"Show(0,kept,58)"});
}

TEST_F(MessageBubbleManagerTest, AReleasedManagerPlacesNothingMore)
{
    Wnd("MessageBubbleUI");
    bubbles->Release();
    Raise({"a"});
    EXPECT_TRUE(Frames(4).empty());
}

} // namespace
} // namespace CorvaTest
