/*
 * Follows UI events from the driver, or from a direct OnEvent call, through an element's trigger
 * components and its class's handler to the registered script functions. An event goes on to the
 * scripts only if the class declares a handler for it and that handler returns true. A click or
 * drag can also close open tips and elements marked for removal on click. The fixture opens one
 * window with two buttons, and the script functions write what they receive to LOG, so comparing
 * its exact text checks order and number of calls together.
 */
#include "framework/gui/script/GUIBindings.h"
#include "framework/gui/UIEventTrigger.h"
#include "platform/lua/LuaBinder.h"
#include "platform/testkit/UiDriver.h"
#include "tests/framework/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string>

using namespace CorvaFramework;
using Platform::Runtime::Boxed;
using Platform::Testkit::UiDriver;

namespace
{

// A control that implements the click and drag handlers (not the pointer-enter one); `pass` decides
// whether events go on to the scripts.
class ClickElement : public CorvaTest::BoxElement
{
public:
    bool pass = true;
    // Counted even when pass is false, so a test can tell a refused event from one that never
    // arrived.
    int clicks = 0;
    int drags = 0;

protected:
    // Handlers are declared by name on top of those of the base class. OnPointerEnter and
    // OnSliderUnlock are left out on purpose: two tests need events for which this class has no
    // handler. The comma expression counts the call first and then returns pass.
    void CollectEventMethods() override
    {
        UIElement::CollectEventMethods();
        DeclareEventMethod("OnPointerClick", [this](const Boxed&, const Platform::Engine::BaseEventData*)
                           { return ++clicks, pass; });
        DeclareEventMethod("OnDrag", [this](const Boxed&, const Platform::Engine::BaseEventData*)
                           { return ++drags, pass; });
        DeclareEventMethod("OnValueChange",
                           [this](const Boxed&, const Platform::Engine::BaseEventData*) { return pass; });
    }
};

// The open tips as the tips control keeps them.
class Tips : public UIElement::ITipsQueue
{
public:
    // Tests fill the queue and the children directly. The front is the tip that a click looks at
    // first.
    std::deque<UIElement::ElementPtr> queue;
    std::map<const UIElement*, std::set<uint64_t>> children;

    std::size_t Count() const override { return queue.size(); }
    // The queue must not be empty here, nor in Dequeue, so a caller has to ask Count first.
    UIElement::ElementPtr Peek() const override { return queue.front(); }
    void Dequeue() override { queue.pop_front(); }
    // True when the guid was entered under this very tip. It uses find because the method is const
    // and an unknown tip must not gain an entry.
    bool HasTipsChild(const UIElement& tip, uint64_t guid) const override
    {
        const auto found = children.find(&tip);
        return found != children.end() && found->second.count(guid) != 0;
    }
};

class UIElementEventsTest : public CorvaTest::GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // A failed ASSERT inside Start only returns from Start; the wrapper makes SetUp stop as
        // well, instead of going on with a null module.
        ASSERT_NO_FATAL_FAILURE(Start(true));
        script = Modules::Script();
        ASSERT_NE(script, nullptr);
        // Loaded after Start because it adds functions to the BagUI table that Main.lua creates.
        // Record joins its arguments with commas, so a click on Close is logged as "Close,"
        // followed by the guid.
        ASSERT_TRUE(script->LoadString(R"lua(
function BagUI.Record(...)
  local parts = {}
  for i = 1, select("#", ...) do parts[#parts + 1] = tostring((select(i, ...))) end
  table.insert(LOG, table.concat(parts, ","))
end
function BagUI.Other(key) table.insert(LOG, "other:" .. key) end
function BagUI.OnTipsClosed(guid) table.insert(LOG, "closed:" .. tostring(guid)) end
)lua",
                                       "events"));
        // This registration is what puts the "closed:" entries in LOG when a tip or a marked
        // element is closed by a click or drag.
        script->RegisterScriptMessage(1000003, "BagUI", "OnTipsClosed");
        UIElement::SetTipsQueue(&tips);
        bag = Wnd("BagUI");
        // The buttons and the pop-ups are given separate places in the window, so that a click on
        // one does not land on another.
        button = UIElement::Create<ClickElement>("Close", bag, 10, 10, 100, 40, true);
        other = UIElement::Create<ClickElement>("Other", bag, 200, 10, 100, 40, true);
        // Puts the trigger component on the object; without it the driver's clicks reach no
        // handler. Script registrations are made separately in the tests. Only the second button
        // also listens for drags.
        button->RegisterEvent(UCE::PointerClick);
        other->RegisterEvent(UCE::PointerClick);
        other->RegisterEvent(UCE::Drag);
    }

    void TearDown() override
    {
        // The element class holds a plain pointer to this fixture's member, so it is cleared
        // before the fixture goes away.
        UIElement::SetTipsQueue(nullptr);
        GuiTest::TearDown();
    }

    // A plain element standing for a tip or a pop-up.
    std::shared_ptr<UIElement> Popup(const std::string& key)
    {
        return UIElement::Create<CorvaTest::BoxElement>(key, bag, 400, 300, 50, 50, true);
    }

    // The log entry that OnTipsClosed writes for this element.
    static std::string Closed(const UIElement::ElementPtr& element) { return "closed:" + element->GetGuid(); }

    static constexpr const char* kButton = "UI Camera/_Group_Normal/BagUI/Close";
    static constexpr const char* kOther = "UI Camera/_Group_Normal/BagUI/Other";
    LuaModule* script = nullptr;
    Tips tips;
    std::shared_ptr<GUIPanel> bag;
    std::shared_ptr<ClickElement> button;
    std::shared_ptr<ClickElement> other;
};

// The expected text also fixes the order: the tip is closed, and its message logged, before the
// button's own script function runs.
TEST_F(UIElementEventsTest, AClickReachesItsScriptFunctionWithTheKeyAndIdAndClosesTheOpenTip)
{
    const auto tip = Popup("Tip");
    tips.queue.push_back(tip);
    button->RegisterScriptUIEvent(UCE::PointerClick, "BagUI", "Record");
    button->RegisterScriptUIEvent(UCE::PointerClick, "BagUI", "Record");
    // While this is on, the path of a clicked element is logged. The entry looked for below starts
    // at the group, without the "UI Camera/" that the driver's path needs.
    gui->isListenUIEvt = true;

    UiDriver::Click(kButton);
    EXPECT_EQ(LuaLog(), Closed(tip) + " Close," + button->GetGuid()) << "registered twice, called once";
    const auto lines = log.Texts();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "_Group_Normal/BagUI/Close"), lines.end())
        << ::testing::PrintToString(lines);
    gui->isListenUIEvt = false;
    EXPECT_TRUE(tips.queue.empty());
    EXPECT_TRUE(tip->IsDestroy());

    button->UnRegisterScriptUIEvent(UCE::PointerClick, "BagUI", "Record");
    UiDriver::Click(kButton);
    // Two clicks in all: removing the script function leaves the trigger and the class's handler
    // in place.
    EXPECT_EQ(button->clicks, 2) << "the handler still hears the click";
    EXPECT_EQ(LuaLog(), Closed(tip) + " Close," + button->GetGuid()) << "unregistering removes the pair";
}

TEST_F(UIElementEventsTest, AHiddenOrReleasedElementReachesNoHandlerClosesNoTipAndCallsNoScript)
{
    const auto tip = Popup("Tip");
    tips.queue.push_back(tip);
    button->RegisterScriptUIEvent(UCE::PointerClick, "BagUI", "Record");
    auto* trigger = button->MainGo()->Go()->GetComponent<PointerClickTrigger>();
    ASSERT_NE(trigger, nullptr);

    button->Visible(false);
    EXPECT_FALSE(trigger->Enabled()) << "the element's triggers follow its visibility";
    // OnEvent is called directly, past the disabled trigger, to show that the element itself also
    // refuses the event while hidden, and again below once it is released.
    button->OnEvent(UCE::PointerClick, Boxed(), nullptr);
    button->Visible(true);
    EXPECT_TRUE(trigger->Enabled());
    button->Release();
    button->OnEvent(UCE::PointerClick, Boxed(), nullptr);

    EXPECT_EQ(button->clicks, 0);
    EXPECT_EQ(tips.queue.size(), 1u);
    EXPECT_EQ(LuaLog(), "");
}

TEST_F(UIElementEventsTest, AnEventWithoutAHandlerOfTheClassOrRefusedByItNeverReachesScripts)
{
    other->RegisterEvent(UCE::PointerEnter);
    // Makes sure that the hover has a trigger to arrive at, so that the empty log is due to the
    // missing handler and not to a missing component.
    ASSERT_NE(other->MainGo()->Go()->GetComponent<PointerEnterTrigger>(), nullptr);
    other->RegisterScriptUIEvent(UCE::PointerEnter, "BagUI", "Record");
    UiDriver::Hover(kOther);
    EXPECT_EQ(LuaLog(), "") << "the class has no OnPointerEnter";

    other->RegisterScriptUIEvent(UCE::PointerClick, "BagUI", "Record");
    other->pass = false;
    UiDriver::Click(kOther);
    EXPECT_EQ(other->clicks, 1);
    EXPECT_EQ(LuaLog(), "") << "the handler said no";
}

// The tips are examined from the front. The first has no link to the button and is closed; the
// second lists the button as its child, so the closing stops there and the third is not reached.
TEST_F(UIElementEventsTest, AClickOnAPartOfTheSecondTipClosesOnlyTheFirst)
{
    const auto first = Popup("Tip1");
    const auto second = Popup("Tip2");
    const auto third = Popup("Tip3");
    tips.queue = {first, second, third};
    tips.children[second.get()].insert(button->Guid());

    UiDriver::Click(kButton);
    EXPECT_EQ(LuaLog(), Closed(first));
    ASSERT_EQ(tips.queue.size(), 2u);
    EXPECT_EQ(tips.queue.front(), second);
    EXPECT_TRUE(first->IsDestroy());
    EXPECT_FALSE(second->IsDestroy());
    EXPECT_FALSE(third->IsDestroy());

    // A tip that white-lists the clicked element keeps itself open too.
    tips.children.clear();
    second->AddWhiteName(other->GetGuid());
    UiDriver::Click(kOther);
    EXPECT_EQ(tips.queue.size(), 2u);
}

TEST_F(UIElementEventsTest, ARemoveWhenClickElementStaysForItsWhiteListedButtonAndClosesOnOtherClicksAndDrags)
{
    const auto popup = Popup("Popup");
    popup->IsRemoveWhenClick(true);
    popup->AddWhiteName(button->GetGuid());
    popup->AddWhiteName(button->GetGuid());
    // The same guid added twice is held once.
    EXPECT_EQ(popup->whiteList().size(), 1u);

    UiDriver::Click(kButton);
    EXPECT_FALSE(popup->IsDestroy());
    EXPECT_EQ(LuaLog(), "");

    UiDriver::Click(kOther);
    EXPECT_TRUE(popup->IsDestroy());
    EXPECT_EQ(LuaLog(), Closed(popup));
    // Closing the element also takes its id off the shared list, so later clicks do not find it
    // again.
    EXPECT_TRUE(UIElement::RemoveWhenClickElements().empty());

    const auto dragged = Popup("Dragged");
    dragged->IsRemoveWhenClick(true);
    // No click is involved: the drag alone closes the marked element.
    UiDriver::Drag(kOther, {0, 40});
    EXPECT_TRUE(dragged->IsDestroy());
    EXPECT_EQ(LuaLog(), Closed(popup) + " " + Closed(dragged));
}

TEST_F(UIElementEventsTest, DeadClickRemovalIdsAreDroppedAndTheirGuidsReusedSafely)
{
    // Released while marked: the next click drops the id without telling anyone.
    const auto released = Popup("Released");
    released->IsRemoveWhenClick(true);
    released->Release();
    UiDriver::Click(kButton);
    EXPECT_TRUE(UIElement::RemoveWhenClickElements().empty());
    EXPECT_EQ(LuaLog(), "");

    // Destroyed while marked: the id goes with it, so an element given the same guid later is not
    // closed by a click it never asked to be closed by.
    UIElement::SetGuidSource([] { return uint64_t{42}; });
    const auto first = Popup("First");
    first->IsRemoveWhenClick(true);
    first->Destroy();
    EXPECT_TRUE(UIElement::RemoveWhenClickElements().empty());
    const auto second = Popup("Second");
    UIElement::SetGuidSource(nullptr);
    // Confirms that the guid really was reused; without that, the click below would prove nothing.
    ASSERT_EQ(second->Guid(), 42u);
    UiDriver::Click(kButton);
    EXPECT_FALSE(second->IsDestroy());
    EXPECT_EQ(LuaLog(), "");
}

TEST_F(UIElementEventsTest, ADragNotifiesTheScriptsWithThePointerDelta)
{
    other->RegisterScriptUIEvent(UCE::Drag, "BagUI", "Record");
    // The distance is covered in four steps, so one step moves by 40 / 4 = 10 and -20 / 4 = -5,
    // which the script receives as "10#-5".
    UiDriver::Drag(kOther, {40, -20}, 4);
    const std::string log = LuaLog();
    const std::string prefix = "Other," + other->GetGuid() + ",";
    ASSERT_EQ(log.rfind(prefix, 0), 0u) << log;
    // Arrays reach scripts as their values joined by '#'.
    EXPECT_NE(log.find(prefix + "10#-5"), std::string::npos) << log;
}

TEST_F(UIElementEventsTest, RegisteringForCreationFinishedAfterCreationCallsAtOnce)
{
    // The element was finished in SetUp, so waiting for the event would be in vain; the function
    // is called during registration, with true as its third argument.
    button->RegisterScriptUIEvent(ULE::CreateFinsh, "BagUI", "Record");
    EXPECT_EQ(LuaLog(), "Close," + button->GetGuid() + ",true");

    // A logic event reaches the scripts through the class's handler, visible or not.
    button->RegisterScriptUIEvent(ULE::ValueChange, "BagUI", "Other");
    button->Visible(false);
    // Unlike the pointer events above, this one gets through while the element is hidden. Other
    // takes just the key, so the value 3 does not appear in the log.
    button->OnEvent(ULE::ValueChange, Boxed(3));
    EXPECT_EQ(LuaLog(), "Close," + button->GetGuid() + ",true other:Close");
    // No handler of that name in the class: dropped.
    button->RegisterScriptUIEvent(ULE::SliderUnlock, "BagUI", "Other");
    button->OnEvent(ULE::SliderUnlock, Boxed(1));
    EXPECT_EQ(LuaLog(), "Close," + button->GetGuid() + ",true other:Close");
}

TEST_F(UIElementEventsTest, UnregisteringTheEventTakesTheTriggerAwayAndAMissingOneIsLeftAlone)
{
    button->RegisterScriptUIEvent(UCE::PointerClick, "BagUI", "Record");
    auto* object = button->MainGo()->Go();
    button->RegisterEvent(UCE::PointerClick);
    EXPECT_EQ(object->GetComponents<PointerClickTrigger>().size(), 1u) << "a second registration adds none";

    button->UnRegisterEvent(UCE::PointerClick);
    EXPECT_EQ(object->GetComponent<PointerClickTrigger>(), nullptr);
    // Neither a second removal nor a trigger type that this object never had may disturb anything.
    button->UnRegisterEvent(UCE::PointerClick);
    button->RemoveEventTrigger(UCE::None, typeid(DragTrigger), object, Boxed());
    UiDriver::Click(kButton);
    EXPECT_EQ(button->clicks, 0);
    EXPECT_EQ(LuaLog(), "");

    // A trigger added without a key is keyed by its instance id.
    button->RegisterEvent(UCE::PointerClick);
    auto* trigger = object->GetComponent<PointerClickTrigger>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->Key(), Boxed(static_cast<int32_t>(trigger->GetInstanceID())));
    // Switched off by hand first, so that finding it enabled afterwards is the work of
    // OnEnableEventWithChild.
    trigger->OnEnableSwitch(false);
    button->OnEnableEventWithChild(UCE::PointerClick, true, true);
    EXPECT_TRUE(trigger->Enabled());
}

TEST_F(UIElementEventsTest, TheGuiTableRegistersScriptFunctionsAndWhiteNamesForElements)
{
    BindGUIScriptAPI(*script->GetMainState());
    // The returned pointer is dropped on purpose: the window keeps its child alive, and FindChild
    // fetches it again below.
    Popup("Popup");
    // Wire mixes good calls with nil elements, which must be ignored without an error, and with a
    // white name that is not a number, which must raise one. The pcall turns that error into the
    // "false" in the log.
    ASSERT_TRUE(script->LoadString(R"lua(
function BagUI.Wire(button, popup)
  GUI.RegisterUIEvent(button, UCE.PointerClick, "BagUI", "Record")
  GUI.RegisterUIEvent(button, ULE.CreateFinsh, "BagUI", "Other")
  GUI.RegisterUIEvent(nil, UCE.PointerClick, "BagUI", "Record")
  GUI.AddWhiteName(popup, BUTTON)
  GUI.AddWhiteName(nil, "x")
  local ok, err = pcall(GUI.AddWhiteName, popup, "not a number")
  table.insert(LOG, tostring(ok))
end
)lua",
                                   "wire"));
    const auto popup = bag->FindChild("Popup", false);
    ASSERT_NE(popup, nullptr);
    // The guid reaches the script as a string in a global, which has to be set before Wire runs,
    // as Wire reads BUTTON when called.
    ASSERT_TRUE(script->LoadString("BUTTON = '" + button->GetGuid() + "'", "guid"));
    lua_State* L = script->GetMainState()->L();
    lua_getglobal(L, "BagUI");
    lua_getfield(L, -1, "Wire");
    Platform::Lua::Stack<std::shared_ptr<UIElement>>::Push(L, button);
    Platform::Lua::Stack<std::shared_ptr<UIElement>>::Push(L, popup);
    ASSERT_EQ(lua_pcall(L, 2, 0, 0), 0) << lua_tostring(L, -1);
    // The call has consumed the function and its two arguments, so the BagUI table is what remains
    // to be popped.
    lua_pop(L, 1);

    // Registering for the finished creation calls Other at once, which is why its entry stands
    // before the result of the pcall.
    EXPECT_EQ(LuaLog(), "other:Close false");
    EXPECT_EQ(popup->whiteList(), std::vector<uint64_t>{button->Guid()});
    UiDriver::Click(kButton);
    EXPECT_EQ(LuaLog(), "other:Close false Close," + button->GetGuid());
}

} // namespace
