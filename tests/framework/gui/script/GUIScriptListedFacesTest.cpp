// The faces scripts reach on the tip, picture, text and texture classes themselves, the slider
// directions and tween kinds, and the creators whose answers carry their own class: each called from
// real Lua through the production registration and checked on the element it reached.
#include "tests/framework/gui/FontTestSupport.h"
#include "tests/framework/gui/GUIScriptTestSupport.h"

#include "framework/gui/GUILabel.h"
#include "framework/gui/GUIRichText.h"
#include "framework/gui/GUIUrlText.h"
#include "framework/gui/controls/GUIRawImageTexture.h"
#include "framework/gui/controls/GUISlider.h"
#include "framework/gui/controls/GUISliderLock.h"
#include "framework/gui/controls/GUISprite.h"
#include "framework/gui/controls/GUITips.h"
#include "framework/gui/script/GUIScriptAPI.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using namespace CorvaFramework;
using Direction = Platform::Engine::Slider::Direction;
using testing::HasSubstr;

// Main leaves the window in DeskUI.wnd, from where OpenDesk copies it to the global W. Try turns a
// raised error into its message, so a case can expect an error in the same way as a value.
constexpr const char* kDeskUI = R"lua(DeskUI = {}
function DeskUI.Main()
  DeskUI.wnd = GUI.CreateWnd("DeskUI", "DeskUI", 0, 0)
end
function Try(f) local ok, err = pcall(f) return ok and 'ok' or tostring(err) end
)lua";

// The script must be a single expression, because Run puts it inside tostring(...). The expected
// text may be a part of the answer, and the effect is left null where the answer says enough.
struct Case
{
    std::string script; // a chunk whose value is compared through tostring
    std::string expected;
    std::function<bool()> effect;
};

// Opens one desk window per test, with instant fonts in place of the normal text services, and
// holds the loop that runs a list of cases.
class GUIScriptListedFacesTest : public WindowScriptTest
{
protected:
    // Runs the cases in order on the one Lua state, so a case may use what an earlier one created.
    // Failures are recorded without stopping the loop, and the script text in the message tells
    // which case it was.
    void Run(const std::vector<Case>& cases)
    {
        for (const Case& c : cases)
        {
            EXPECT_THAT(Lua("return tostring(" + c.script + ")"), HasSubstr(c.expected)) << c.script;
            if (c.effect)
            {
                EXPECT_TRUE(c.effect()) << c.script;
            }
        }
    }

    // Undoes what outlives the fixture: the swapped font services, the static tips queue and the
    // font rows. The services go back before the base class tears the windows down.
    void TearDown() override
    {
        // If OpenDesk stopped before the swap, m_GuiFonts is null and must not be installed.
        if (TextElementServices() == &fonts)
        {
            SetTextElementServices(m_GuiFonts);
        }
        GUITips::tipsQueue().clear();
        UIElement::SetTipsQueue(nullptr);
        WindowScriptTest::TearDown();
        ClearFontRows();
    }

    // Callers wrap this in ASSERT_NO_FATAL_FAILURE, since a fatal assertion here returns from the
    // helper alone. The font rows and services are in place before the window opens.
    void OpenDesk()
    {
        ASSERT_NO_FATAL_FAILURE(StartScripts({{"DeskUI", kDeskUI}}));
        AddFontRows();
        m_GuiFonts = TextElementServices();
        SetTextElementServices(&fonts);
        Lua("GUI.OpenWnd('DeskUI')");
        ASSERT_TRUE(WaitForWnd("DeskUI"));
        Step();
        // Set last, because DeskUI.wnd is filled by Main and is nil until the window has been
        // created. The test scripts use W as the parent for their elements.
        Lua("W = DeskUI.wnd");
    }

    // Returns null for a missing window, an unknown key or a child of another class, so the
    // assertions on its result check the class as well as the presence.
    template <class T> std::shared_ptr<T> Element(const std::string& key) const
    {
        const auto wnd = gui->GetWnd("DeskUI");
        return std::dynamic_pointer_cast<T>(wnd ? GUIScriptAPI::GetChild(wnd, key) : nullptr);
    }

    InstantFonts fonts;
    ITextElementServices* m_GuiFonts = nullptr;
};

// The calls alternate between GUITips.AddLabel(T, ...) and T:AddLabel(...), which pass the tip as
// the same first argument in Lua, and both forms must reach the same tip.
TEST_F(GUIScriptListedFacesTest, TheTipsClassBuildsATipAsTheGUITableDoes)
{
    ASSERT_NO_FATAL_FAILURE(OpenDesk());
    Lua("T = GUITips.CreateTips('Tip', 'bg', 10, 20, W, 300, 0, 900, 40, false, false, nil, nil, false)");
    const auto tip = Element<GUITips>("Tip");
    ASSERT_NE(tip, nullptr);

    // The steps build up one tip. The first icon comes without an item, so ItemIcon stays empty
    // until the second call passes 'item' and 'under'. The corner mark given 3, 4 reads back as
    // 3,-4, since the vertical offset is turned round. Labels count from zero: 0 and 1 exist, and
    // 2 answers nil.
    const std::vector<Case> cases = {
        // The creator takes every argument in the GUI table's order.
        {"GUI.GetKey(T) .. ' ' .. GUI.GetWidth(T) .. ' ' .. tostring(T.AutoSize)", "Tip 300 false",
         [&] { return tip->Width() == 300 && tip->ExtraHeight == 40 + 20 && !tip->AutoSize(); }},
        {"(function() GUITips.AddIcon(T, 'ic', nil, nil) return GUI.GetKey(T.Icon) end)()", "ic",
         [&] { return tip->Icon && tip->Icon->Key() == "ic" && !tip->ItemIcon(); }},
        {"(function() T:AddIcon('ic', 'item', 'under') return GUI.GetKey(T.ItemIcon) end)()", "ItemIcon",
         [&] { return tip->ItemIcon() && tip->itemIconSprite_Bottom(); }},
        {"(function() GUITips.AddCornerMark(T, 'cm', false, UIAnchor.TopLeft, UIAroundPivot.TopLeft, 3, 4) "
         "return GUI.GetPositionX(T.CornerMark) .. ',' .. GUI.GetPositionY(T.CornerMark) end)()",
         "3,-4", [&] { return tip->CornerMark && tip->CornerMark->ParentElement() == tip; }},
        {"(function() GUITips.AddLabel(T, 'Sword', 0, false, 22, 25) T:AddLabel('Attack', 10, false, 20, 30) "
         "return GUI.GetLabelText(GUITips.GetLabel(T, 0)) .. '|' .. GUI.GetLabelText(T:GetLabel(1)) end)()",
         "<size=22>Sword</size>|<size=20>Attack</size>", [&] { return tip->labelList.size() == 2; }},
        {"tostring(GUITips.GetLabel(T, 2))", "nil", nullptr},
        {"(function() local before = GUI.GetHeight(T) GUITips.AddCutLine(T, false, 99) "
         "return GUI.GetHeight(T) - before end)()",
         "10", nullptr},
        // As in the GUI table, the building operations raise for a nil tip.
        {"Try(function() GUITips.AddLabel(nil, 'x', 0, false, 22, 25) end)", "tips is nil", nullptr},
        {"Try(function() GUITips.GetLabel(nil, 0) end)", "tips is nil", nullptr},
        {"Try(function() GUITips.AddCutLine(nil, false, 0) end)", "tips is nil", nullptr},
    };
    Run(cases);
}

// The order of creation matters here: TipA is made first, so it is the oldest in the queue and the
// one whose child is clicked.
TEST_F(GUIScriptListedFacesTest, TipsQueueAndChildGuidsShowWhatAClickKeepsOpenAndCloses)
{
    ASSERT_NO_FATAL_FAILURE(OpenDesk());
    Lua("A = GUITips.CreateTips('TipA', '', 0, 0, W, 100, 0, 900, 0, false, false, nil, nil, false) "
        "B = GUITips.CreateTips('TipB', '', 0, 0, W, 100, 0, 900, 0, false, false, nil, nil, false) "
        "E = GUI.CreateSprite('Inside', '', 0, 0, W, false, 5, 5)");
    const auto inside = Element<GUISprite>("Inside");
    const auto wnd = gui->GetWnd("DeskUI");
    ASSERT_TRUE(inside && wnd);
    // E was created under the window and is now handed to A. Its guid must then appear in A's
    // child table, while B's table stays empty and next() answers nil.
    Lua("A:AddChild(E)");

    const std::vector<Case> cases = {
        {"(function() local q = B.tipsQueue return GUI.GetKey(q[1]) .. ',' .. GUI.GetKey(q[2]) .. ',' .. #q "
         "end)()",
         "TipA,TipB,2", nullptr},
        {"'[' .. A.tipsChildGuid[GUI.GetGuid(E)] .. ',' .. tostring(next(B.tipsChildGuid)) .. ']'",
         "[Inside,nil]", nullptr},
    };
    // The queue is read before the clicks below, because the second click empties it.
    Run(cases);

    // A click on a child of the oldest tip keeps every tip open; one elsewhere closes them oldest first.
    inside->OnEvent(UCE::PointerClick, Platform::Runtime::Boxed(), nullptr);
    EXPECT_EQ(GUITips::tipsQueue().size(), 2u);
    // The window itself is not a child of a tip, so this click counts as being elsewhere.
    wnd->OnEvent(UCE::PointerClick, Platform::Runtime::Boxed(), nullptr);
    EXPECT_TRUE(GUITips::tipsQueue().empty());
    // After the queue has been emptied a new tip must be its single entry. An old entry left
    // behind would give a count above 1 or another tip at q[1].
    Run({{"(function() C = GUITips.CreateTips('TipC', '', 0, 0, W, 100, 0, 900, 0, false, false, nil, nil, "
          "false) local q = C.tipsQueue return #q .. tostring(q[1] == C) end)()",
          "1true", nullptr}});
}

// The scripts pass a string, a table or nil where the pointer data belongs. The handlers must
// still answer a boolean and must not raise an error.
TEST_F(GUIScriptListedFacesTest, PointerHandlersAnswerAScriptWithoutPointerData)
{
    ASSERT_NO_FATAL_FAILURE(OpenDesk());
    // The sprite is put into mini map mode first, so the check that no press position is stored is
    // made with that mode on.
    Lua("S = GUI.CreateSprite('Map', '', 0, 0, W, false, 10, 10) S.MiniMapMode = true "
        "RT = GUI.CreateRichText('Rich', '#ITEMLINK<STR:A,ID:1>#', 0, 0, W, 200, 40) "
        "U = GUI.CreateUrlText('Url', 'hi', 0, 0, W) "
        "X = GUI.CreateRawImageTexture('Pic', '180020', 0, 0, W)");
    const auto sprite = Element<GUISprite>("Map");
    const auto view = Element<GUIRawImageTexture>("Pic");
    ASSERT_TRUE(sprite && view && Element<GUIRichText>("Rich") && Element<GUIUrlText>("Url"));

    // The sprite's answers follow its Interactable flag: three times true at first, then three
    // times false once the second case has cleared it. The empty pressPosition shows that the
    // click took no position from data that is not a pointer.
    const std::vector<Case> cases = {
        // The picture's handlers answer its Interactable; a click without a pointer stores no position.
        {"tostring(S:OnPointerDown('k')) .. tostring(S:OnPointerUp({1, 2})) .. "
         "tostring(S:OnPointerClick(nil))",
         "truetruetrue", [&] { return sprite->GetData("pressPosition").empty(); }},
        {"(function() S.Interactable = false return tostring(S:OnPointerDown('k')) .. "
         "tostring(S:OnPointerUp('k')) .. tostring(GUISprite.OnPointerClick(S, 'k')) end)()",
         "falsefalsefalse", nullptr},
        // Without pointer data no link is under the pointer.
        {"tostring(RT:OnPointerClick('k')) .. tostring(RT:OnPointerDown('k')) .. "
         "tostring(RT:OnPointerUp('k'))",
         "falsefalsefalse", nullptr},
        {"U:OnPointerClick('k')", "false", nullptr},
        // The texture view lets every click through.
        {"X:OnPointerClick('k')", "true", [&] { return view->GetData("pressPosition").empty(); }},
        // A handler called on nothing is a script error, as any member call.
        {"Try(function() GUISprite.OnPointerClick(nil, 'k') end)", "nil object", nullptr},
        {"Try(function() GUIRichText.OnPointerUp(nil, 'k') end)", "nil object", nullptr},
    };
    Run(cases);
}

// Covers both slider creators, with the direction given and left out, and then a number given in
// its place.
TEST_F(GUIScriptListedFacesTest, SlidersTakeTheirDirectionAsAnEngineSliderDirection)
{
    ASSERT_NO_FATAL_FAILURE(OpenDesk());
    // Every member with its value, in order.
    EXPECT_EQ(
        Lua("local names = {} for i = 0, 3 do names[#names + 1] = tostring(Slider.Direction.IntToEnum(i)) "
            "end return table.concat(names, ' ')"),
        "LeftToRight RightToLeft BottomToTop TopToBottom");
    // The direction comes last in both creators, but the lists differ: CreateSlider has a value,
    // 0.5, and a range, 0 and 1, which CreateSliderLock does not take. Plain and Lock stop after
    // the parent and so use the defaults.
    Lua("A = GUI.CreateSlider('Up', 'h', 'f', 'b', 0, 0, 20, 200, W, 0.5, true, Transition.None, 0, 1, "
        "Slider.Direction.BottomToTop) "
        "B = GUI.CreateSlider('Plain', 'h', 'f', 'b', 0, 0, 200, 20, W) "
        "C = GUI.CreateSliderLock('Down', 'h', 'f', 'b', 0, 0, 20, 200, W, true, Transition.None, "
        "Slider.Direction.TopToBottom) "
        "D = GUI.CreateSliderLock('Lock', 'h', 'f', 'b', 0, 0, 200, 20, W)");
    const auto up = Element<GUISlider>("Up");
    const auto plain = Element<GUISlider>("Plain");
    const auto down = Element<GUISliderLock>("Down");
    const auto lock = Element<GUISliderLock>("Lock");
    ASSERT_TRUE(up && plain && down && lock);
    // Read from the engine slider inside the element, which shows that the direction got past the
    // creator's arguments.
    EXPECT_EQ(up->m_Slider()->GetDirection(), Direction::BottomToTop);
    EXPECT_FLOAT_EQ(up->Value(), 0.5f);
    EXPECT_EQ(plain->m_Slider()->GetDirection(), Direction::LeftToRight) << "left to right when left out";
    EXPECT_EQ(down->m_Slider()->GetDirection(), Direction::TopToBottom);
    EXPECT_EQ(lock->m_Slider()->GetDirection(), Direction::LeftToRight);
    // A bare number is no direction.
    EXPECT_THAT(Lua("return Try(function() GUI.CreateSlider('Bad', 'h', 'f', 'b', 0, 0, 2, 2, W, 0, true, "
                    "Transition.None, 0, 1, 2) end)"),
                HasSubstr("CreateSlider"));
    // The number 2 would map to BottomToTop through IntToEnum, yet the creator refuses it. The
    // refusal must come before an element is added, so the window has no child named Bad.
    EXPECT_EQ(Element<GUISlider>("Bad"), nullptr);
}

// The elements come from the GUI table's creators, and the scripts then use members of the text
// classes on the answers. An answer carrying just a base class would not reach them.
TEST_F(GUIScriptListedFacesTest, ListedEnumerationsAndCreatorAnswersReachScripts)
{
    ASSERT_NO_FATAL_FAILURE(OpenDesk());
    Lua("RT = GUI.CreateRichText('Rich', '#ITEMLINK<STR:A,ID:1>#', 0, 0, W, 200, 40) "
        "U = GUI.CreateUrlText('Url', 'hi', 0, 0, W)");
    const auto url = Element<GUIUrlText>("Url");
    ASSERT_TRUE(Element<GUIRichText>("Rich") && url);
    // GetUrlInfo gives the text between the angle brackets, without the link name in front. The
    // colour is set without an alpha, and the effect expects it to be 1.
    const std::vector<Case> cases = {
        // The tween kinds, each with its value.
        {"(function() local names = {} for i = 0, 7 do names[#names + 1] = "
         "tostring(GUITweenType.IntToEnum(i)) end "
         "return table.concat(names, ' ') end)()",
         "None DOScale DOLocalMove DOLocalMoveX DOLocalMoveY DOLocalRotate DOGroupAlpha Count", nullptr},
        // The creators answer the text classes, whose own faces the answers reach.
        {"table.concat(RT:GetUrlInfo(), '|')", "STR:A,ID:1", nullptr},
        {"(function() U.LinkColor = {r = 0, g = 0, b = 1} return U.LinkColor.b end)()", "1",
         [&] { return url->LinkColor() == Platform::Engine::Color(0, 0, 1, 1); }},
    };
    Run(cases);
}

} // namespace
} // namespace CorvaTest
