/*
 * Follows GUI windows through creation, lookup, hiding, depth, sizing and release in a running GUI
 * module. Release and hiding come in two stages: the call itself changes what lookups or the
 * visibility state answer, and the next gui->Update clears the names and lists or switches the
 * object off, so tests look on both sides of that pass. Tests that read LuaLog pass true to Start;
 * the log grows through a test, so an unchanged string means that no script handler ran.
 */
#include "tests/framework/gui/GuiTestSupport.h"

#include "framework/device/DeviceUtility.h"
#include "framework/gui/CanvasHelper.h"
#include "framework/gui/GUIPanelGroup.h"
#include "framework/loading/LoadingServices.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasRaycaster.h"
#include "platform/engine/CanvasScaler.h"
#include "platform/engine/Screen.h"
#include "platform/testkit/UiDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace CorvaTest
{
namespace
{

using namespace CorvaFramework;
using Platform::Engine::Screen;

class GUIWindowTest : public GuiTest
{
protected:
    static bool ObjectGone(const std::shared_ptr<CGameObject>& go) { return go->Go() == nullptr; }
};

TEST_F(GUIWindowTest, AReleasedWindowIsHiddenFromLookupsAtOnceAndDestroyedByTheNextPass)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    LuaModule* script = Modules::Script();
    ASSERT_NE(script, nullptr);
    auto bag = Wnd("BagUI");
    ASSERT_NE(bag, nullptr);
    const uint64_t guid = bag->Guid();
    script->RegisterScriptMessage(4242, "BagUI", "OnMsg");
    EXPECT_EQ(gui->FindWndGUIDByScriptName("BagUI"), guid);
    EXPECT_EQ(gui->GetWnd(guid), bag);
    Platform::Engine::SceneObject* object = bag->MainGo()->Go();
    // Can be asked whether the object still exists after its destruction, which the raw pointer
    // cannot.
    Platform::Engine::ObjectRef<Platform::Engine::SceneObject> objectRef(object);

    // Shows that the registration works while the window lives; otherwise the silence after the
    // release would prove nothing.
    script->SendScriptMessage(4242, nullptr);
    ASSERT_EQ(LuaLog(), "BagUI.OnMsg");

    gui->DestroyWnd("BagUI");
    EXPECT_EQ(LuaLog(), "BagUI.OnMsg BagUI.OnDestroy");
    EXPECT_EQ(gui->GetWnd("BagUI"), nullptr);
    EXPECT_EQ(gui->GetWnd(guid), nullptr);
    EXPECT_EQ(gui->GetUI(guid), nullptr);
    bool isDestroy = false;
    // Unlike GetWnd, this lookup still finds a window that waits for the pass, and the flag tells
    // that it is released.
    EXPECT_EQ(gui->GetWndReal("BagUI", isDestroy), bag);
    EXPECT_TRUE(isDestroy);
    EXPECT_TRUE(gui->WndScriptHas("BagUI")) << "the names stay taken until the pass";

    gui->Update();
    EXPECT_EQ(gui->GetWndReal("BagUI", isDestroy), nullptr);
    // The flag reads true here as well although no window was found, so a caller has to go by the
    // returned pointer first.
    EXPECT_TRUE(isDestroy);
    EXPECT_FALSE(gui->WndScriptHas("BagUI"));
    EXPECT_EQ(gui->FindWndGUIDByScriptName("BagUI"), 0u);
    EXPECT_TRUE(gui->WndLists().empty());
    EXPECT_TRUE(gui->Wnds().at(eCanvasGroup::Normal).empty());
    EXPECT_FALSE(UIElement::Elements().contains(guid));
    script->SendScriptMessage(4242, nullptr);
    EXPECT_EQ(LuaLog(), "BagUI.OnMsg BagUI.OnDestroy") << "its script messages are dropped";
    Step();
    EXPECT_FALSE(objectRef.IsAlive());
}

TEST_F(GUIWindowTest, AScriptClosingItsOwnWindowFromOnDestroyIsCalledOnce)
{
    // CloseBag, seen by the scripts, destroys the window again from inside its OnDestroy.
    LuaModule::AddBinder(
        [](Platform::Lua::LuaState& state)
        {
            // Lua takes a plain function pointer, so the inner lambda captures nothing and reaches
            // the GUI through Modules.
            lua_register(state.L(), "CloseBag",
                         [](lua_State*) -> int
                         {
                             Modules::GUI()->DestroyWnd("BagUI");
                             return 0;
                         });
        });
    // Comes after AddBinder, so that CloseBag is known by the time the scripts run.
    ASSERT_NO_FATAL_FAILURE(Start(true));
    auto bag = Wnd("BagUI");
    gui->DestroyWnd("BagUI");
    // A single entry shows that the DestroyWnd made from inside OnDestroy did not call the script
    // again, which would otherwise go on without end.
    EXPECT_EQ(LuaLog(), "BagUI.OnDestroy");
    EXPECT_TRUE(bag->IsDestroy());
    gui->Update();
    EXPECT_FALSE(gui->WndScriptHas("BagUI"));
}

TEST_F(GUIWindowTest, ReCreatingAWindowReleasedInTheSameFrameGivesANewOneAndEndsTheOld)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    auto first = Wnd("BagUI");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Wnd("BagUI"), first) << "a live window is answered again";
    gui->DestroyWnd("BagUI");

    // The pass has not run, so the released window still has the name. Creating the new one must
    // finish off the old one first instead of being refused for a taken name.
    auto second = Wnd("BagUI");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(second->IsDestroy());
    EXPECT_EQ(gui->GetWnd("BagUI"), second);
    EXPECT_EQ(gui->FindWndGUIDByScriptName("BagUI"), second->Guid());
    EXPECT_FALSE(UIElement::Elements().contains(first->Guid())) << "the old one is destroyed at once";
    ASSERT_EQ(gui->WndLists().size(), 1u);
    EXPECT_EQ(gui->WndLists().front().first, second);
    EXPECT_EQ(gui->Wnds().at(eCanvasGroup::Normal).size(), 1u);
    // The old window's release was still pending when the name changed hands; the pass must not
    // apply it to the window that has the name now.
    gui->Update();
    EXPECT_EQ(gui->GetWnd("BagUI"), second) << "the pass leaves the new one alone";
}

TEST_F(GUIWindowTest, ATakenKeyOrScriptNameRefusesTheWindowAndLeavesNoTrace)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    // Key and script name differ on purpose, so the cases below can collide with one of them at a
    // time.
    auto bag = GUIPanel::CreateWnd("Bag", "BagUI", 0, 0, eCanvasGroup::Normal, true, 0, 0);
    ASSERT_NE(bag, nullptr);
    Modules::Script()->RegisterScriptMessage(4242, "BagUI", "OnMsg");
    // Taken with only the owner present. Each refused window has to bring both numbers back to
    // this.
    const std::size_t elements = UIElement::Elements().size();
    const std::size_t children = gui->RootObject()->Go()->ChildCount();
    struct Case
    {
        const char* key;
        const char* script;
        eCanvasGroup group;
    };
    // A taken key, a taken script name, and a layer without a canvas.
    for (const Case c : {Case{"Bag", "ShopUI", eCanvasGroup::Top}, Case{"Shop", "BagUI", eCanvasGroup::Top},
                         Case{"Odd", "OddUI", eCanvasGroup::Max}})
    {
        // Cleared for each case, so an error from the case before cannot stand in for a missing
        // one.
        log.Clear();
        EXPECT_EQ(GUIPanel::CreateWnd(c.key, c.script, 0, 0, c.group, true, 0, 0), nullptr) << c.key;
        EXPECT_TRUE(log.Contains("  : ")) << c.key;
        // Lets the destruction of the half-made window finish before objects and elements are
        // counted.
        Step();
        EXPECT_EQ(UIElement::Elements().size(), elements) << "the half-made window is destroyed";
        EXPECT_TRUE(gui->Wnds().at(eCanvasGroup::Top).empty());
        EXPECT_EQ(gui->WndLists().size(), 1u);
        EXPECT_EQ(gui->GetRootGroup(eCanvasGroup::Top)->PanelGroupObject()->Go()->ChildCount(), 0u);
        EXPECT_EQ(gui->RootObject()->Go()->ChildCount(), children);
    }
    EXPECT_EQ(gui->GetWnd("Bag"), bag);
    EXPECT_EQ(gui->FindWndKeyByScriptName("BagUI"), "Bag");
    EXPECT_EQ(gui->FindWndGUIDByScriptName("BagUI"), bag->Guid());
    EXPECT_EQ(gui->FindScriptKeyByWndName("Bag"), "BagUI");
    EXPECT_FALSE(gui->WndScriptHas("ShopUI"));
    // The second case was refused while carrying the script name "BagUI". Had its cleanup dropped
    // messages by script name, the owner's handler would be silent here.
    Modules::Script()->SendScriptMessage(4242, nullptr);
    EXPECT_EQ(LuaLog(), "BagUI.OnMsg") << "the owner keeps its messages";
}

TEST_F(GUIWindowTest, LookupsByPathAndNameAnswerNothingForBareKeysAndUnknownNames)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    auto bag = Wnd("BagUI");
    auto tab = UIElement::Create<BoxElement>("Tab", bag, 0, 0, 50, 50, true);
    auto close = UIElement::Create<BoxElement>("Close", tab, 0, 0, 20, 20, true);
    // A path names the window first and then its children, so a bare key has no child part to look
    // up. Destroy below treats the same bare key differently.
    EXPECT_EQ(gui->Get("BagUI"), nullptr) << "never the window itself";
    EXPECT_EQ(gui->Get("BagUI/Tab/Close"), close);
    EXPECT_EQ(gui->Get("BagUI/Tab/Missing"), nullptr);
    EXPECT_EQ(gui->Get("NoWnd/Tab"), nullptr);
    EXPECT_EQ(gui->FindWndGUIDByScriptName(""), 0u);
    EXPECT_EQ(gui->FindWndKeyByScriptName(""), "");
    EXPECT_EQ(gui->FindScriptKeyByWndName(""), "");
    EXPECT_EQ(gui->GetUI(0), nullptr);

    // Ends the element at the end of the path only; its window lives on.
    gui->Destroy("BagUI/Tab/Close");
    EXPECT_TRUE(close->IsDestroy());
    EXPECT_FALSE(bag->IsDestroy());
    gui->Destroy("BagUI");
    EXPECT_TRUE(bag->IsDestroy()) << "a bare key destroys the window";
    EXPECT_TRUE(tab->IsDestroy());
}

TEST_F(GUIWindowTest, TheLoadingHooksAndTheScriptFilterSeeLiveWindowsOnly)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    LuaModule* script = Modules::Script();
    script->RegisterScriptMessage(4243, "BagUI", "OnMsg");
    LoadingServices& services = LoadingServices::Current();
    EXPECT_FALSE(services.HasWindow("BagUI"));
    auto bag = Wnd("BagUI");
    EXPECT_TRUE(services.HasWindow("BagUI"));
    script->SendScriptMessageFilterUI(4243, nullptr);
    EXPECT_EQ(LuaLog(), "BagUI.OnMsg") << "a visible window's script hears UI messages";

    services.HideWnd("BagUI");
    // An unknown name has to pass through the hook without harm, as the caller need not check
    // HasWindow first.
    services.HideWnd("NoWnd");
    EXPECT_FALSE(bag->Visible());
    gui->Update();
    script->SendScriptMessageFilterUI(4243, nullptr);
    EXPECT_EQ(LuaLog(), "BagUI.OnMsg") << "a hidden window's script does not";

    gui->DestroyWnd("BagUI");
    EXPECT_FALSE(services.HasWindow("BagUI"));
    // Registered again so that the message has a handler to reach after the release. The filter
    // holds back the script of a live, hidden window; with no live window the message goes
    // through, giving the third entry.
    script->RegisterScriptMessage(4243, "BagUI", "OnMsg");
    script->SendScriptMessageFilterUI(4243, nullptr);
    EXPECT_EQ(LuaLog(), "BagUI.OnMsg BagUI.OnDestroy BagUI.OnMsg") << "a released window counts as none";
}

TEST_F(GUIWindowTest, HidingCompletesInTheNextPassAndHideThenShowInOneFrameStaysShown)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    auto bag = Wnd("BagUI");
    Platform::Engine::SceneObject* object = bag->MainGo()->Go();
    bag->Visible(false);
    EXPECT_TRUE(object->ActiveSelf()) << "still up until the pass";
    // Marks the hide as pending; the pass below carries it out and clears the mark.
    EXPECT_TRUE(bag->WaitCloseOfFrame());
    gui->Update();
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_FALSE(bag->PanelUI()->Enabled());
    EXPECT_FALSE(bag->WaitCloseOfFrame());

    bag->Visible(true);
    EXPECT_TRUE(object->ActiveSelf());
    // The second call has to cancel the pending hide. If the mark stayed, the pass would switch
    // off a window that was just shown.
    bag->Visible(false);
    bag->Visible(true);
    gui->Update();
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_TRUE(bag->PanelUI()->Enabled());
}

// A child that records whether its window's canvas is on when its visibility reaches it.
class CanvasWatchElement : public BoxElement
{
public:
    std::vector<bool> canvasOnAtVisible;

protected:
    // Samples the canvas before the base class acts, so the value is the state in which the change
    // arrived. A parent that is no GUIPanel, or one without a canvas, records false.
    void OnVisible(bool value) override
    {
        const auto window = std::dynamic_pointer_cast<GUIPanel>(ParentElement());
        canvasOnAtVisible.push_back(window && window->PanelUI() && window->PanelUI()->Enabled());
        BoxElement::OnVisible(value);
    }
};

TEST_F(GUIWindowTest, TheWindowsCanvasIsSwitchedBeforeItsChildrenGetTheirVisibilityAndItCarriesARaycaster)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    auto bag = Wnd("BagUI");
    EXPECT_NE(bag->Raycaster(), nullptr);
    auto child = UIElement::Create<CanvasWatchElement>("Watch", bag, 0, 0, 10, 10, true);
    bag->Visible(false);
    gui->Update();
    // Drops what was recorded before, so front() is the first change caused by showing the window
    // again.
    child->canvasOnAtVisible.clear();
    bag->Visible(true);
    ASSERT_FALSE(child->canvasOnAtVisible.empty());
    EXPECT_TRUE(child->canvasOnAtVisible.front()) << "the canvas is on before the child is shown";
}

TEST_F(GUIWindowTest, DepthsFollowVisibilityTemporaryDepthsAndTheirLayer)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    auto a = Wnd("A", eCanvasGroup::Top);
    auto b = Wnd("B", eCanvasGroup::Top);
    auto c = Wnd("C", eCanvasGroup::Top);
    EXPECT_EQ(a->PanelUI()->SortingOrder(), 15000) << "automatic depth from the layer canvas";
    // From now on showing the window works its depth out anew: the layer's 15000 plus the two
    // other visible windows gives 15002.
    c->Wnd_Auto_Depth_ByVisable(true);
    c->Visible(false);
    gui->Update();
    c->Visible(true);
    EXPECT_EQ(c->Depth(), 15002) << "two other visible windows in its layer";

    c->IsTempDepth(true);
    c->TempDepth(19000);
    EXPECT_EQ(c->PanelUI()->SortingOrder(), 19000);
    // While a temporary depth is set, a new depth goes to the canvas at once and is remembered,
    // but Depth() goes on answering the temporary 19000.
    c->Depth(15010);
    EXPECT_EQ(c->PanelUI()->SortingOrder(), 15010);
    EXPECT_EQ(c->Depth(), 19000) << "the temporary depth reads while it is set";
    // Set once more so that the canvas no longer stands at 15010 before the hide; only then does
    // the last check show that hiding restores it.
    c->TempDepth(19000);
    c->Visible(false);
    gui->Update();
    EXPECT_FALSE(c->IsTempDepth());
    EXPECT_EQ(c->Depth(), 15010);
    EXPECT_EQ(c->PanelUI()->SortingOrder(), 15010) << "hiding ends the temporary depth";

    auto movie = Wnd("Intro", eCanvasGroup::Movie);
    EXPECT_EQ(movie->MainGo()->Go()->Layer(), 9);
    EXPECT_EQ(movie->MainGo()->Go()->Parent(),
              gui->GetRootGroup(eCanvasGroup::Movie)->PanelGroupObject()->Go());
}

TEST_F(GUIWindowTest, AWindowWithoutASizeCoversTheScreenAndMatchesTheLongerSide)
{
    struct Case
    {
        int width;
        int height;
        float match;
    };
    ASSERT_NO_FATAL_FAILURE(Start());
    int index = 0;
    for (const Case c : {Case{1920, 1080, 1.0f}, Case{2340, 1080, 1.0f}, Case{1024, 768, 0.0f}})
    {
        // The resolution is set before the window is made, since match and size are checked for
        // the screen at that moment. Each round uses a new name, because a live window would
        // simply be answered again with its old size.
        Screen::SetResolution(c.width, c.height);
        auto wnd = Wnd("Wnd" + std::to_string(index++));
        ASSERT_NE(wnd, nullptr);
        EXPECT_FLOAT_EQ(wnd->Scaler()->MatchWidthOrHeight(), c.match) << c.width;
        EXPECT_EQ(wnd->Scaler()->ReferenceResolution(), GUIPanel::ReferenceResolution);
        EXPECT_EQ(wnd->PanelUI()->GetRenderMode(), Platform::Engine::Canvas::RenderMode::ScreenSpaceCamera);
        EXPECT_EQ(wnd->PanelUI()->WorldCamera(), gui->Camera()) << "drawn in the UI camera's view";
        const float scale = wnd->PanelUI()->ScaleFactor();
        // Screen pixels divided by the canvas scale, rounded up so that a fraction leaves no gap
        // at the edge: at a scale of 1.5, 1920 pixels are 1280 units and 1000 pixels are 667.
        EXPECT_EQ(wnd->Width(), static_cast<int32_t>(std::ceil(c.width / scale))) << c.width;
        EXPECT_EQ(wnd->Height(), static_cast<int32_t>(std::ceil(c.height / scale))) << c.width;
    }
}

TEST_F(GUIWindowTest, ContentAddedAfterTheSafeAreaGoesInsideIt)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Screen::SetResolution(2340, 1080);
    // 80 + 2260 = 2340, so the area reaches the right edge and only the left 80 pixels are cut
    // off.
    DeviceUtility::SetSafeArea(Platform::Engine::Rect(80.0f, 0.0f, 2260.0f, 1080.0f));
    auto bag = Wnd("BagUI");
    bag->CreateSafeArea();
    // The repeated call must change nothing: one child object and one helper remain.
    bag->CreateSafeArea();
    ASSERT_NE(bag->Safe(), nullptr);
    EXPECT_EQ(bag->MainGo()->Go()->ChildCount(), 1u) << "one safe area";
    EXPECT_EQ(CanvasHelper::Helpers().size(), 1u);
    auto button = UIElement::Create<BoxElement>("Close", bag, 0, 0, 20, 20, true);
    // The two parents part here: the engine object hangs under the safe area, while the element
    // still counts the window as its parent.
    EXPECT_EQ(button->MainGo()->Go()->Parent(), bag->Safe()->Go());
    EXPECT_EQ(button->ParentElement(), bag);
    // Anchors are fractions of the screen, here 80 / 2340, about 0.034.
    EXPECT_FLOAT_EQ(bag->Safe()->Go()->GetRectTransform()->AnchorMin().x, 80.0f / 2340.0f);
    EXPECT_FLOAT_EQ(bag->GetSafeArea().x, bag->Safe()->Go()->GetRectTransform()->GetRect().width);
}

TEST_F(GUIWindowTest, TheUIDumpShowsASmallWindowTree)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    auto bag = Wnd("BagUI");
    // The dump counts y from the bottom edge: 720 - 20 - 100 = 600 for Tab. Close lies 5 inside it
    // on both axes, so x is 10 + 5 = 15 and y is 720 - 20 - 5 - 40 = 655.
    auto tab = UIElement::Create<BoxElement>("Tab", bag, 10, 20, 200, 100, true);
    UIElement::Create<BoxElement>("Close", tab, 5, 5, 40, 40, true);
    Step();
    // The window covers the screen; script coordinates run from the top-left corner downwards.
    EXPECT_EQ(Platform::Testkit::UiDriver::Dump(),
              "BagUI (x:0.00, y:0.00, width:1280.00, height:720.00) [active] Platform::Engine::Canvas "
              "{renderMode=ScreenSpaceCamera, worldCamera=\"UI Camera\"}, "
              "Platform::Engine::CanvasScaler {scaleFactor=1}, Platform::Engine::CanvasRaycaster {camera=\"none\"}\n"
              "  Tab (x:10.00, y:600.00, width:200.00, height:100.00) [active] Platform::Engine::Image\n"
              "    Close (x:15.00, y:655.00, width:40.00, height:40.00) [active] Platform::Engine::Image\n");
}

} // namespace
} // namespace CorvaTest
