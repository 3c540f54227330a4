// The "MainUI" answers of the social and guild confirmation boxes: a box that names them reaches the
// window script's functions of those names with its record, on confirm, cancel and countdown end.

#include "tests/game/gui/MessageBoxTestSupport.h"

#include "game/gui/GameGeneralScriptUtility.h"
#include "game/gui/MainUICallbacks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace CorvaTest
{
namespace
{

namespace MainUI = CorvaGame::MainUI;

// The window script's side, spelt as the script spells its functions; each logs its name and the
// box's message key.
constexpr const char* kMainUI = R"lua(
MainUI = {}
for _, name in ipairs({
  "OnConfirmBeTeamInvite", "OnRefuseBeTeamInvite", "OnTeamJoinCallBackYES", "OnTeamJoinCallBackNO",
  "OnTeamApplyLeaderCallBackYES", "OnTeamApplyLeaderCallBackNO", "OnTeamApplyLeaderCallBackTimeOut",
  "OnTeamMemberCallBackYES", "OnTeamMemberCallBackNO", "OnRoleReturnToTeamUseItemYes",
  "OnRoleReturnToTeamUseItemNo", "OnBeAddedFriendConfirm", "OnRefuseAddFriend", "OnAgreeInviteGuid",
  "OnDisagreeInviteGuid", "OnMarryIsPromisedYes", "OnMarryIsPromisedNo", "OnMarryIsDivorceYes",
  "OnMarryIsDivorceNo", "OnMarryIsDivorce2Yes", "OnMarryIsDivorce2No", "OnMarryUseXiushuYes",
  "OnMarryUseXiushuNo", "OnMarryUseMoneyAnswerYes", "OnMarryUseMoneyAnswerNo"}) do
  MainUI[name] = function(record) Log(name .. "(" .. Fields(record)[2] .. ")") end
end
)lua";

constexpr int32_t kConfirm = 10000257;
constexpr int32_t kCancel = 10000258;
constexpr int32_t kCountdownEnd = 10000259;

struct Box
{
    const char* key;
    const char* confirm;
    const char* cancel;
    const char* countdownEnd; // "" where the box has none: the end answers as a cancel
};

class MainUICallbacksTest : public MessageBoxTest
{
protected:
    void SetUp() override
    {
        MessageBoxTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartBoxes());
        // As the Lua bridge leaves a window script it ran: cached under its name, its table defined.
        const std::string_view text(kMainUI);
        auto bytes = std::make_unique<uint8_t[]>(text.size());
        std::copy(text.begin(), text.end(), bytes.get());
        CorvaFramework::LuaFileManager::Instance().AddFile(MainUI::Script, std::move(bytes),
                                                           static_cast<int32_t>(text.size()));
        Lua(kMainUI);
    }

    // Shows the box and answers it with the press; answers LOG once it reads `expected`.
    std::string Answer(const Box& box, int32_t press, const std::string& expected)
    {
        CorvaGame::GameGeneralScriptUtility::MessageBox(
            CorvaGame::MessageBoxType::DonotNeedSure, box.key, "?", MainUI::Script, box.confirm, box.cancel,
            CorvaGame::MessageBoxStyle::Basic, "", "", "", 130, 46, "", 0, box.countdownEnd,
            CorvaGame::MessageBoxTimeDownPosition::TopLeft);
        Step(2);
        const std::string pressed = std::to_string(press);
        return Run("MessageBoxUIBasic.Press(" + pressed + ")", expected);
    }
};

TEST_F(MainUICallbacksTest, EachBoxsAnswersCallTheWindowScriptsFunctionsWithItsKey)
{
    const std::vector<Box> boxes = {
        {"Li", MainUI::OnConfirmBeTeamInvite, MainUI::OnRefuseBeTeamInvite, ""},
        {"Lu", MainUI::OnTeamJoinCallBackYES, MainUI::OnTeamJoinCallBackNO, ""},
        {"Wu", MainUI::OnTeamApplyLeaderCallBackYES, MainUI::OnTeamApplyLeaderCallBackNO,
         MainUI::OnTeamApplyLeaderCallBackTimeOut},
        {"", MainUI::OnTeamMemberCallBackYES, MainUI::OnTeamMemberCallBackNO, ""},
        {"9,3,12,40", MainUI::OnRoleReturnToTeamUseItemYes, MainUI::OnRoleReturnToTeamUseItemNo, ""},
        {"4294967298", MainUI::OnBeAddedFriendConfirm, MainUI::OnRefuseAddFriend, ""},
        {"guild", MainUI::OnAgreeInviteGuid, MainUI::OnDisagreeInviteGuid, ""},
        {"promise", MainUI::OnMarryIsPromisedYes, MainUI::OnMarryIsPromisedNo, ""},
        {"divorce", MainUI::OnMarryIsDivorceYes, MainUI::OnMarryIsDivorceNo, ""},
        {"divorce2", MainUI::OnMarryIsDivorce2Yes, MainUI::OnMarryIsDivorce2No, ""},
        {"xiushu", MainUI::OnMarryUseXiushuYes, MainUI::OnMarryUseXiushuNo, ""},
        {"money", MainUI::OnMarryUseMoneyAnswerYes, MainUI::OnMarryUseMoneyAnswerNo, ""},
    };
    for (const Box& box : boxes)
    {
        const std::string closed = std::string("(") + box.key + ") MessageBoxUIBasic.Close";
        const std::string end = *box.countdownEnd != '\0' ? box.countdownEnd : box.cancel;
        for (const auto& [press, expected] :
             {std::pair{kConfirm, box.confirm + closed}, std::pair{kCancel, box.cancel + closed},
              std::pair{kCountdownEnd, end + closed}})
        {
            EXPECT_EQ(Answer(box, press, expected), expected) << box.key << " " << press;
        }
    }
}

} // namespace
} // namespace CorvaTest
