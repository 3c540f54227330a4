/*
 * Sends pointer events from the UI driver to a real box in a window and checks what the trigger
 * components pass on. The fixture's Listened helper attaches a trigger, gives it a kind and a key,
 * and records each call in heard; the driver then finds the box by its scene path. Triggers fall
 * silent when they are cleared, switched off or left without listeners, and each case is checked
 * by repeating the event. The final test needs no scene: it compares the tables that map event
 * values to trigger indexes and handler names.
 */
#include "framework/gui/UIEventTrigger.h"
#include "framework/gui/UIUtility.h"
#include "platform/testkit/UiDriver.h"
#include "tests/framework/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace CorvaFramework;
using Platform::Runtime::Boxed;
using Platform::Testkit::UiDriver;

namespace
{

struct Heard
{
    UCE kind;
    Boxed key;
    // Stored without ownership, so the tests only compare it with null after the event.
    const Platform::Engine::BaseEventData* data;
};

// Windows and their boxes give the triggers real scene objects under the UI camera.
class UIEventTriggerTest : public CorvaTest::GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Leaves SetUp at once if starting fails, so no window is created on a half-started
        // framework.
        ASSERT_NO_FATAL_FAILURE(Start());
        bag = Wnd("BagUI");
        box = UIElement::Create<CorvaTest::BoxElement>("Box", bag, 10, 10, 100, 40, true);
    }

    Platform::Engine::SceneObject& Object() { return *box->MainGo()->Go(); }

    template <class T> T* Listened(UCE kind, const Boxed& key)
    {
        T* trigger = Object().AddComponent<T>();
        // Kind and key are set before the listener is added, since both are handed to every call.
        trigger->Initialization(kind, key);
        trigger->AddListener(
            [this](UCE k, const Boxed& value, const Platform::Engine::BaseEventData* data) {
                // Captures the fixture, which therefore has to outlive the trigger's last event.
                heard.push_back({k, value, data});
            });
        return trigger;
    }

    // Ends with the window's and the box's keys from SetUp; renaming either one breaks the lookup.
    static constexpr const char* kPath = "UI Camera/_Group_Normal/BagUI/Box";
    std::shared_ptr<GUIPanel> bag;
    std::shared_ptr<CorvaTest::BoxElement> box;
    std::vector<Heard> heard;
};

TEST_F(UIEventTriggerTest, AClickReachesTheListenersWithTheKindAndKeyUntilTheTriggerIsCleared)
{
    auto* trigger = Listened<PointerClickTrigger>(UCE::PointerClick, Boxed(7));
    UiDriver::Click(kPath);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, UCE::PointerClick);
    EXPECT_EQ(heard[0].key, Boxed(7));
    EXPECT_NE(heard[0].data, nullptr) << "the engine's pointer data";

    trigger->Clear();
    EXPECT_EQ(trigger->EventType(), UCE::None);
    EXPECT_TRUE(trigger->Key().IsNull());
    // The listener was attached with the trigger's old kind, yet the same click no longer reaches
    // it, so the count stays 1.
    UiDriver::Click(kPath);
    EXPECT_EQ(heard.size(), 1u) << "a cleared trigger ignores its event";
}

TEST_F(UIEventTriggerTest, ListenersRunOncePerAdditionAndTheLastOccurrenceIsRemoved)
{
    auto* trigger = Object().AddComponent<PointerDownTrigger>();
    int first = 0;
    int second = 0;
    struct Counter
    {
        int* count;
        void Hear(UCE, const Boxed&, const Platform::Engine::BaseEventData*) { ++*count; }
    } one{&first}, two{&second};
    // A listener is identified by its object together with its method, which lets two counters
    // share one method.
    trigger->RemoveListener(&one, &Counter::Hear);
    EXPECT_EQ(trigger->ListenerCount(), 0) << "removal from an empty chain does nothing";

    trigger->Initialization(UCE::PointerDown, Boxed());
    trigger->AddListener(&one, &Counter::Hear);
    trigger->AddListener(&two, &Counter::Hear);
    trigger->AddListener(&one, &Counter::Hear);
    // A click includes a press, so a PointerDown trigger fires once for it. The chain is one, two,
    // one, hence 2 and 1.
    UiDriver::Click(kPath);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);

    // Takes away the last of the two entries and leaves one, two. Of the next two removals the
    // first empties two's entry and the second finds no match, so another click brings first to 3
    // only.
    trigger->RemoveListener(&one, &Counter::Hear);
    trigger->RemoveListener(&two, &Counter::Hear);
    trigger->RemoveListener(&two, &Counter::Hear);
    UiDriver::Click(kPath);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 1);

    trigger->RemoveListener(&one, &Counter::Hear);
    UiDriver::Click(kPath);
    EXPECT_EQ(first, 3) << "a trigger whose listeners were removed ignores its event";
}

TEST_F(UIEventTriggerTest, ASwitchedOffTriggerGetsNoEventsAndKeepsItsListeners)
{
    auto* trigger = Listened<PointerClickTrigger>(UCE::PointerClick, Boxed("k"));
    trigger->OnEnableSwitch(false);
    EXPECT_FALSE(trigger->Enabled());
    UiDriver::Click(kPath);
    EXPECT_TRUE(heard.empty());

    trigger->OnEnableSwitch(true);
    // Switching on twice must not register the trigger twice: the click below is heard once.
    trigger->OnEnableSwitch(true);
    EXPECT_TRUE(trigger->Enabled());
    UiDriver::Click(kPath);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].key, Boxed("k"));
}

TEST_F(UIEventTriggerTest, TheEndEditTriggerPassesNoEventData)
{
    auto* trigger = Listened<EndEditTrigger>(UCE::EndEdit, Boxed(1));
    // Called directly instead of through the driver; there is no pointer event behind it, so
    // listeners must accept null data.
    trigger->OnEndEdit();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, UCE::EndEdit);
    EXPECT_EQ(heard[0].data, nullptr);
}

TEST_F(UIEventTriggerTest, TheAllEventsTriggerCallsTheChainOfTheKindItReceives)
{
    using Kind = GUIEventTrigger::EventTriggerType;
    auto* trigger = Object().AddComponent<GUIEventTrigger>();
    trigger->OnInvoke(Kind::Drag, nullptr);
    EXPECT_FALSE(trigger->HasChain(Kind::Drag)) << "invoking a kind without listeners does nothing";

    std::vector<int> kinds;
    // A lambda cannot be compared with another, so the returned token is what identifies the
    // listener for removal.
    const auto token =
        trigger->AddListener(Kind::Drag, [&kinds](Kind kind, const Platform::Engine::BaseEventData*)
                             { kinds.push_back(static_cast<int>(kind)); });
    UiDriver::Drag(kPath, {40, 0});
    // One drag may raise several events, so the test asks for at least one and checks the kind of
    // each instead of fixing a number.
    ASSERT_FALSE(kinds.empty());
    for (const int kind : kinds)
    {
        EXPECT_EQ(kind, 5);
    }

    const std::size_t before = kinds.size();
    trigger->RemoveListener(Kind::Drag, token);
    // HasChain therefore tells that a kind once had a listener, not that it has one now. The
    // second drag adds nothing to the record.
    EXPECT_TRUE(trigger->HasChain(Kind::Drag)) << "an emptied chain stays";
    UiDriver::Drag(kPath, {40, 0});
    EXPECT_EQ(kinds.size(), before);
}

TEST(UIUtilityTriggerTypes, ControlAndLogicEventsMapToTheirTriggerIndexAndHandlerName)
{
    struct Case
    {
        int32_t value;
        // Selects the enum the value is cast to, and with it the overload of GetTriggerType.
        bool control;
        bool has;
        int32_t index;
        const char* handler;
    };
    // In these samples a control event's index is its value minus 1 (5 gives 4) and a logic
    // event's is its value minus 2 (20 gives 18, 25 gives 23). 19 is valid in neither enum, and 0
    // and 26 lie just outside the ends.
    const Case cases[] = {
        {0, true, false, 0, nullptr},
        {1, true, true, 0, "OnPointerEnter"},
        {5, true, true, 4, "OnPointerClick"},
        {18, true, true, 17, "OnEndEdit"},
        {19, true, false, 0, nullptr},
        {19, false, false, 0, nullptr},
        {20, false, true, 18, "OnValueChange"},
        {21, false, true, 19, "OnCreateFinsh"},
        {25, false, true, 23, "OnSliderUnlock"},
        {26, false, false, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        int32_t index = -1;
        const bool has = c.control ? UIUtility::GetTriggerType(static_cast<UCE>(c.value), index)
                                   : UIUtility::GetTriggerType(static_cast<ULE>(c.value), index);
        EXPECT_EQ(has, c.has) << c.value;
        // Without a trigger type the index means nothing, so it is checked only on success.
        if (has)
        {
            EXPECT_EQ(index, c.index) << c.value;
            EXPECT_EQ(UIUtility::EventTriggerInvokeNames()[static_cast<std::size_t>(index)], c.handler);
        }
    }
    EXPECT_EQ(UIUtility::EventTriggerTypes()[4], std::type_index(typeid(PointerClickTrigger)));
    EXPECT_EQ(UIUtility::EventTriggerTypes()[17], std::type_index(typeid(EndEditTrigger)));
    // Logic events have a handler name but no component type, so a reader of this table must test
    // the entry before using it.
    EXPECT_FALSE(UIUtility::EventTriggerTypes()[18].has_value());
    EXPECT_FALSE(UIUtility::EventTriggerTypes()[19].has_value());
}

} // namespace
