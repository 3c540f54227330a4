/*
 * Runs short Lua chunks against the script table "GUI" and checks the outcome from both sides, as
 * text returned by Lua and on the C++ elements the chunk touched. Each test starts the scripts
 * first, and most then build a small tree, ShopUI with Tab and Close inside, which the chunks
 * reach by path, key or guid. Expressions and errors are turned into plain strings, so many cases
 * fit in one list. Globals set by one chunk, such as W and CLOSE, stay available to the later
 * chunks of the same test.
 */
#include "tests/framework/gui/GUIScriptTestSupport.h"

#include "framework/gui/GUIGroup.h"
#include "framework/gui/GUIParticle.h"
#include "framework/gui/GUIPrefab.h"
#include "framework/gui/UIEventTrigger.h"
#include "framework/gui/controls/GUIRedPoint.h"
#include "framework/model/ParticleCGameObject.h"
#include "framework/model/PrefabCGameObject.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"

#include <gtest/gtest.h>

#include <string>

namespace CorvaTest
{
namespace
{

using namespace CorvaFramework;
using Boxed = Platform::Runtime::Boxed;

// Text forms of the table's vectors and colours.
constexpr const char* kForms = R"lua(
local function V2(v) return v.x .. ',' .. v.y end
local function V3(v) return v.x .. ',' .. v.y .. ',' .. v.z end
local function C(c) return c.r .. ',' .. c.g .. ',' .. c.b .. ',' .. c.a end
)lua";

// The element tree is not part of the setup: a test that needs it calls BuildTree after
// StartScripts, and the three pointers are null until then.
class GUIScriptAPITest : public WindowScriptTest
{
protected:
    // The chunk's value as text, vectors and colours through V2, V3 and C.
    std::string Eval(const std::string& expression)
    {
        // V2, V3 and C are locals of the chunk, so their source is put in front of each expression
        // anew. Only a single expression fits here, as it becomes the argument of tostring; a nil
        // result comes back as "nil".
        return Lua(std::string(kForms) + "return tostring(" + expression + ")");
    }

    // The error a script gets from the statement, or "ok".
    std::string ErrorOf(const std::string& statement)
    {
        // The text becomes the body of a function, so it may hold several statements in a row; the
        // first error ends them and is returned. "ok" therefore means that all of them ran.
        return Lua("local ok, err = pcall(function() " + statement +
                   " end) return ok and 'ok' or tostring(err)");
    }

    // A window "ShopUI" holding Tab, which holds Close.
    void BuildTree()
    {
        // Parents are made first because each Create call takes its parent. The keys give the
        // paths used by the scripts, for example "ShopUI/Tab/Close".
        shop = Wnd("ShopUI");
        tab = UIElement::Create<BoxElement>("Tab", shop, 0, 0, 50, 50, true);
        close = UIElement::Create<BoxElement>("Close", tab, 0, 0, 20, 20, true);
    }

    // The fixture shares ownership of the elements, so a test can still ask one for IsDestroy
    // after a script has destroyed it.
    std::shared_ptr<GUIPanel> shop;
    std::shared_ptr<UIElement> tab;
    std::shared_ptr<UIElement> close;
};

TEST_F(GUIScriptAPITest, ANilElementIsIgnoredAndItsGettersAnswerTheDefaults)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    struct Case
    {
        const char* expression;
        const char* expected;
    };
    // The default follows the kind of answer: 0 for numbers, false for flags, nil for names and
    // elements, opaque white for colours and zeros for vectors. Enumeration values are compared
    // inside Lua, so the case sees "true" and does not depend on how such a value prints.
    for (const Case c : {Case{"GUI.GetVisible(nil)", "false"},
                         Case{"GUI.GetPositionX(nil)", "0"},
                         Case{"GUI.GetDepth(nil)", "0"},
                         Case{"GUI.GetGroupAlpha(nil)", "0"},
                         Case{"GUI.GetKey(nil)", "nil"},
                         Case{"GUI.GetGuid(nil)", "nil"},
                         Case{"GUI.GetParentElement(nil)", "nil"},
                         Case{"GUI.GetChildByIndex(nil, 0)", "nil"},
                         Case{"GUI.GetChildByPath(nil, 'a/b')", "nil"},
                         Case{"GUI.IsDestroy(nil)", "false"},
                         Case{"GUI.GetChildCount(nil)", "0"},
                         Case{"GUI.GetLayer(nil) == eLayer.Default", "true"},
                         Case{"GUI.GetPivot(nil) == UIAroundPivot.TopLeft", "true"},
                         Case{"GUI.GetAnchor(nil) == UIAnchor.TopLeft", "true"},
                         Case{"C(GUI.GetColor(nil))", "1,1,1,1"},
                         Case{"C(GUI.Shadow_Color(nil))", "1,1,1,1"},
                         Case{"V3(GUI.GetScale(nil))", "0,0,0"},
                         Case{"V2(GUI.Shadow_Distance(nil))", "0,0"},
                         Case{"V2(GUI.GetSafeArea(nil))", "0,0"},
                         Case{"V3(GUI.GetScreenPoint(nil))", "0,0,0"},
                         Case{"V3(GUI.GetPointByWorldPoint(nil, {x = 1, y = 2, z = 3}))", "0,0,0"}})
    {
        EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
    }
    for (const char* statement : {"GUI.SetVisible(nil, true)", "GUI.SetColor(nil, {r = 1, g = 0, b = 0})",
                                  "GUI.SetDepth(nil, 3)", "GUI.Destroy(nil)", "GUI.Rebuild(nil)"})
    {
        EXPECT_EQ(ErrorOf(statement), "ok") << statement;
    }
    // Ignoring nil also means doing so quietly: neither the getters nor the setters may log an
    // error.
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(GUIScriptAPITest, MembersAreWrittenAndReadThroughTheTable)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    BuildTree();
    // The chunk writes through the table and the checks below read the C++ element, so a setter
    // and getter that were wrong in the same way could not hide each other. 0.5 has an exact
    // binary form, which lets the colour be compared directly and as text.
    Lua(R"lua(local tab = GUI.Get("ShopUI/Tab")
GUI.SetPositionX(tab, 12.7)
GUI.SetWidth(tab, 80)
GUI.SetDepth(tab, 3)
GUI.SetPivot(tab, UIAroundPivot.Center)
GUI.SetColor(tab, {r = 1, g = 0.5, b = 0})
GUI.SetScale(tab, {x = 2, y = 2, z = 1})
GUI.SetVisible(tab, false))lua");
    // Rounding would give 13 for 12.7.
    EXPECT_EQ(tab->X(), 12) << "fractions are cut off";
    EXPECT_EQ(tab->Width(), 80);
    EXPECT_EQ(tab->Depth(), 3);
    EXPECT_EQ(tab->Pivot(), UIAroundPivot::Center);
    EXPECT_EQ(tab->Color(), Platform::Engine::Color(1.0f, 0.5f, 0.0f, 1.0f)) << "alpha defaults to opaque";
    EXPECT_EQ(tab->Scale(), Platform::Engine::Vector3(2.0f, 2.0f, 1.0f));
    EXPECT_FALSE(tab->Visible());
    EXPECT_EQ(Eval("C(GUI.GetColor(GUI.Get('ShopUI/Tab')))"), "1,0.5,0,1");
    EXPECT_EQ(Eval("GUI.GetPivot(GUI.Get('ShopUI/Tab')) == UIAroundPivot.Center"), "true");
    // The window's own form of the depth.
    Lua("GUI.SetDepth(GUI.GetWnd('ShopUI'), 7)");
    EXPECT_EQ(shop->Depth(), 7);
    EXPECT_EQ(Eval("GUI.GetDepth(GUI.GetWnd('ShopUI'))"), "7");
}

TEST_F(GUIScriptAPITest, ChildrenAreFoundByKeyPathIndexAndGuid)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    BuildTree();
    // CLOSE is kept for comparison with ==. This works only if the table hands out equal values
    // for the same element, however it was found.
    Lua("W = GUI.GetWnd('ShopUI') CLOSE = GUI.Get('ShopUI/Tab/Close')");
    struct Case
    {
        const char* expression;
        const char* expected;
    };
    // Paths need every part to exist, so a missing first or last part answers nil. 124 is the
    // character code of '|', used as separator in place of '/'. GetChild searches the whole
    // subtree unless false limits it to direct children, which is why Close is then not found.
    // IsChildren and GetChildCount look at direct children only, and indexes start at 0, so index
    // 1 of a window with one child is nil.
    for (const Case c :
         {Case{"GUI.GetChildByPath(W, 'Tab/Close') == CLOSE", "true"},
          Case{"GUI.GetChildByPath(W, 'Tab/Missing')", "nil"},
          Case{"GUI.GetChildByPath(W, 'Missing/Close')", "nil"},
          Case{"GUI.GetChildByPath(W, 'Tab|Close', 124) == CLOSE", "true"},
          Case{"GUI.GetChild(W, 'Close') == CLOSE", "true"}, Case{"GUI.GetChild(W, 'Close', false)", "nil"},
          Case{"GUI.GetKey(GUI.GetParentElement(CLOSE))", "Tab"}, Case{"GUI.IsChildren(W, CLOSE)", "false"},
          Case{"GUI.IsChildren(GUI.GetParentElement(CLOSE), CLOSE)", "true"},
          Case{"GUI.GetChildCount(W)", "1"}, Case{"GUI.GetKey(GUI.GetChildByIndex(W, 0))", "Tab"},
          Case{"GUI.GetChildByIndex(W, 1)", "nil"},
          Case{"GUI.GetByGuid(GUI.GetGuid(CLOSE)) == CLOSE", "true"}, Case{"GUI.GetByGuid(nil)", "nil"},
          Case{"GUI.HasWnd('ShopUI')", "true"}, Case{"GUI.HasWnd('NoWnd')", "false"}})
    {
        EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
    }
    // Lua and C++ must see the same guid text, since scripts pass it back to find the element.
    EXPECT_EQ(Eval("GUI.GetGuid(CLOSE)"), close->GetGuid());
}

TEST_F(GUIScriptAPITest, DestroyByElementAndByPathReachDifferentOperations)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    BuildTree();
    // The tree is taken down from the inside out, and after the first two calls the parent is
    // checked to be still alive. This shows that a call destroys its target and not what lies
    // above it.
    Lua("GUI.Destroy(GUI.Get('ShopUI/Tab/Close'))");
    EXPECT_TRUE(close->IsDestroy());
    EXPECT_FALSE(tab->IsDestroy());
    // A string selects the path form, while the call before passed an element. The same name thus
    // covers two operations, chosen by the argument's type.
    Lua("GUI.Destroy('ShopUI/Tab')");
    EXPECT_TRUE(tab->IsDestroy());
    EXPECT_FALSE(shop->IsDestroy());
    Lua("GUI.Destroy('ShopUI')");
    EXPECT_TRUE(shop->IsDestroy()) << "a bare key destroys the window";
    // The name must be free at once; no step runs between the destroy call and this lookup.
    EXPECT_EQ(Eval("GUI.GetWnd('ShopUI')"), "nil");
}

TEST_F(GUIScriptAPITest, CreateWndFillsTheLeftOutArgumentsWithTheirDefaults)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    // 'Bag' gives only the four required arguments, so group, depth order and size all come from
    // the defaults. 'Top' sets each of them to something else, which shows that the arguments
    // arrive in the right places.
    Lua("GUI.CreateWnd('Bag', 'BagUI', 0, 0) GUI.CreateWnd('Top', 'TopUI', 5, 6, eCanvasGroup.Top, false, "
        "300, 200)");
    const auto bag = gui->GetWnd("Bag");
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->ScriptName(), "BagUI");
    EXPECT_EQ(bag->PanelGroup(), eCanvasGroup::Normal);
    EXPECT_TRUE(bag->Auto_Depth_Order());
    EXPECT_EQ(bag->Width(), Platform::Engine::Screen::Width()) << "a size of 0 by 0 covers the screen";
    const auto top = gui->GetWnd("Top");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->PanelGroup(), eCanvasGroup::Top);
    EXPECT_FALSE(top->Auto_Depth_Order());
    EXPECT_EQ(top->Width(), 300);
    EXPECT_EQ(top->Height(), 200);
}

TEST_F(GUIScriptAPITest, OpenWndWithTheNameAloneLiftsTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    // Another window at depth 4 gives the lift something to pass: ShopUI starts at 2 and must end
    // at 4 + 1 = 5.
    Wnd("Other")->Depth(4);
    auto shopWnd = Wnd("ShopUI");
    shopWnd->Depth(2);
    // The explicit false keeps the depth at 2, although the window is opened all the same.
    Lua("GUI.OpenWnd('ShopUI', 3, false)");
    EXPECT_EQ(shopWnd->Depth(), 2);
    Lua("GUI.OpenWnd('ShopUI')");
    EXPECT_EQ(shopWnd->Depth(), 5);
    // Messages answers everything sent so far, so later expectations repeat the earlier entries.
    // The second opening had no argument, which appears as null.
    EXPECT_EQ(Messages(), "ShowWnd(ShopUI,3) ShowWnd(ShopUI,null)");
    Lua("GUI.CloseWnd('ShopUI')");
    EXPECT_FALSE(shopWnd->Visible());
    EXPECT_EQ(Messages(), "ShowWnd(ShopUI,3) ShowWnd(ShopUI,null) CloseWnd(ShopUI)");
}

TEST_F(GUIScriptAPITest, ArgumentsThatFitNoFormAndFailuresBecomeLuaErrors)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    BuildTree();
    // Only the part that names the method is searched for, so the rest of the message may change
    // freely.
    EXPECT_NE(ErrorOf("GUI.SetVisible('x', true)").find("invalid arguments to method: GUI.SetVisible"),
              std::string::npos);
    EXPECT_NE(ErrorOf("GUI.CreateWnd('a')").find("GUI.CreateWnd"), std::string::npos);
    // Red alone does not make a colour. Green and blue are required too, and only alpha may be
    // left out, as other tests here do.
    EXPECT_NE(ErrorOf("GUI.SetColor(GUI.GetWnd('ShopUI'), {r = 1})").find("GUI.SetColor"), std::string::npos);
    EXPECT_NE(ErrorOf("GUI.GetByGuid('12ab')"), "ok") << "the guid's parse error reaches the script";
    EXPECT_TRUE(shop->Visible()) << "a refused call changes nothing";
}

} // namespace
} // namespace CorvaTest

namespace CorvaTest
{
namespace
{
TEST_F(GUIScriptAPITest, UserDataAndKeptResourceKeysGoThroughTheTable)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    BuildTree();
    // 8589934592 is 2 to the power of 33, too large for 32 bits, so the value would change if the
    // number passed through a narrower type. "name" is stored twice to show which value remains.
    Lua(R"lua(local tab = GUI.Get("ShopUI/Tab")
GUI.SetData(tab, "count", 5)
GUI.SetData(tab, "big", 8589934592)
GUI.SetData(tab, "name", "sword")
GUI.SetData(tab, "name", "shield"))lua");
    EXPECT_EQ(Eval("GUI.GetData(GUI.Get('ShopUI/Tab'), 'count')"), "5") << "numbers are kept as decimal text";
    EXPECT_EQ(Eval("GUI.GetData(GUI.Get('ShopUI/Tab'), 'big')"), "8589934592");
    EXPECT_EQ(Eval("GUI.GetData(GUI.Get('ShopUI/Tab'), 'name')"), "shield") << "a second store replaces";
    EXPECT_EQ(Eval("GUI.GetData(GUI.Get('ShopUI/Tab'), 'never')"), "");
    EXPECT_EQ(Eval("GUI.GetData(nil, 'count')"), "nil");
    // Three calls share one check: an error in any of them would replace "ok".
    EXPECT_EQ(ErrorOf("GUI.SetData(nil, 'k', 1) GUI.PlayTween(nil, 'row') GUI.StopTween(nil, 'row')"), "ok");

    EXPECT_EQ(ErrorOf("GUI.AddStaticResKey('190001')"), "ok");
    // The key is given as text but kept as a number, so it is looked up here as 190001.
    EXPECT_EQ(UIElement::staticRes().count(190001), 1U);
    EXPECT_NE(ErrorOf("GUI.AddStaticResKey('19x')"), "ok") << "a malformed key is the script's error";
    // A size of 1 shows that the refused '19x' left nothing behind, not even the 19 it starts
    // with.
    EXPECT_EQ(UIElement::staticRes().size(), 1U);
}
TEST_F(GUIScriptAPITest, GroupsTemplatesParticlesAndRedPointsAreMadeThroughTheTable)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    BuildTree();
    // The group is made without a size, so it gets a width of 0. The two particles differ in the
    // type of one argument: the number 4040 is taken as a table row id, the text '456' as the
    // asset key itself.
    Lua("W = GUI.GetWnd('ShopUI') G = GUI.CreateGroup('Row', 1, 2, W) GUI.SetIgnoreChild_OnVisible(G, true) "
        "GUI.StartGroupDrag(G) GUI.CreatePrefab('Card', '789', 0, 0, W) GUI.CreateParticle('Fx1', 4040, 0, "
        "0, W) "
        "GUI.CreateParticle('Fx2', '456', 0, 0, W) GUI.AddRedPoint(GUI.GetChild(W, 'Tab'), "
        "UIAnchor.TopRight, 3, 4)");
    const auto group = std::dynamic_pointer_cast<GUIGroup>(shop->FindChild("Row", false));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Width(), 0);
    EXPECT_FALSE(group->Auto_Depth_Order());
    EXPECT_TRUE(group->IgnoreChild_OnVisible());
    EXPECT_EQ(Eval("GUI.GetIgnoreChild_OnVisible(G)"), "true");
    // StartGroupDrag must have put this trigger on the group's object, otherwise the pointer is
    // null.
    const auto* begin = group->MainGo()->Go()->GetComponent<BeginDragTrigger>();
    ASSERT_NE(begin, nullptr);
    Lua("GUI.StopGroupDrag(G)");
    // Stopping the drag switches the trigger off but leaves the component in place, so the pointer
    // taken before is still good to read.
    EXPECT_FALSE(begin->Enabled());

    const auto prefab = std::dynamic_pointer_cast<GUIPrefab>(shop->FindChild("Card", false));
    ASSERT_TRUE(prefab && prefab->Prefab());
    EXPECT_EQ(prefab->Prefab()->AssetKey(), "789");
    const auto byId = std::dynamic_pointer_cast<GUIParticle>(shop->FindChild("Fx1", false));
    const auto byName = std::dynamic_pointer_cast<GUIParticle>(shop->FindChild("Fx2", false));
    ASSERT_TRUE(byId && byName && byName->Particle());
    EXPECT_EQ(byId->Particle(), nullptr) << "a number is a particle row id, and there is no such row";
    EXPECT_EQ(byName->Particle()->AssetKey(), "456");

    // The red point is looked up through the element it was added to, not by a key of its own.
    const auto redPoint = GUIRedPoint::RedPoint(*tab);
    ASSERT_NE(redPoint, nullptr);
    EXPECT_EQ(redPoint->Anchor(), UIAnchor::TopRight);
    EXPECT_TRUE(redPoint->ExpectVisible());
    Lua("GUI.SetRedPointVisable(GUI.GetChild(W, 'Tab'), false)");
    // Hiding changes the expected visibility of the existing red point, so the pointer taken above
    // shows it.
    EXPECT_FALSE(redPoint->ExpectVisible());
    // The nil call also leaves out the two offsets after the anchor, so that shorter form has to
    // be accepted as well.
    EXPECT_EQ(ErrorOf("GUI.StartGroupDrag(nil) GUI.StopGroupDrag(nil) GUI.AddRedPoint(nil, UIAnchor.TopLeft) "
                      "GUI.SetRedPointVisable(nil, true)"),
              "ok");
    EXPECT_EQ(Eval("GUI.GetIgnoreChild_OnVisible(nil)"), "false");
}

} // namespace
} // namespace CorvaTest
