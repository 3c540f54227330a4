#include "framework/gui/controls/GUISliderLock.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture2D.h"
#include "tests/framework/gui/UIElementTestSupport.h"
#include "tests/platform/testkit/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace CorvaFramework;
using Platform::Engine::PointerEventData;
using Platform::Engine::Sprite;

namespace CorvaTest
{
namespace
{

std::shared_ptr<Sprite> MakeSprite()
{
    auto texture =
        std::make_shared<Platform::Engine::Texture2D>(8, 8, Platform::Engine::TextureFormat::RGBA32, false);
    return Sprite::Create(texture, {0, 0, 8, 8}, {0.5f, 0.5f});
}

// Counts the unlock events that reach the element's handler.
class RecordingLock : public GUISliderLock
{
public:
    int unlocks = 0;
    bool Answer(const char* handler) { return m_EventMethods.at(handler)(Boxed(), nullptr); }

protected:
    void CollectEventMethods() override
    {
        GUISliderLock::CollectEventMethods();
        DeclareEventMethod("OnSliderUnlock",
                           [this](const Boxed&, const Platform::Engine::BaseEventData*)
                           {
                               ++unlocks;
                               return true;
                           });
    }
};

// A 200-wide lock on a canvas; the pointer is put at a value's place along the track. Frames are 1/32 s.
class GUISliderLockTest : public UIElementTest
{
protected:
    void SetUp() override
    {
        lock = Make<RecordingLock>("Lock", nullptr, false, 0, 0, 200, 20);
        lock->NormalSprite("11");
        lock->SetMember(eUIMember::slider_fillImgName, SValue(std::string("12")));
        lock->SetMember(eUIMember::slider_bgImgName, SValue(std::string("13")));
        for (const char* name : {"11", "12", "13"})
        {
            lock->OnResoureSprite(name, MakeSprite());
        }
        lock->MainGo()->Go()->SetParent(canvas);
        lock->SetMember(eUIMember::autoSize, SValue(true));
        lock->SetMember(eUIMember::interactable, SValue(true));
        lock->ReSize();
        Step();
        slider = lock->m_Slider();
    }

    PointerEventData At(float value) const
    {
        const auto corners = lock->GetMemberObject<CGameObject>(GUISliderLock::Enum_HandleAreaRect)
                                 ->Go()
                                 ->GetRectTransform()
                                 ->GetWorldCorners();
        PointerEventData data;
        data.position = {corners[0].x + value * (corners[2].x - corners[0].x),
                         (corners[0].y + corners[2].y) / 2};
        return data;
    }
    void Press(float value)
    {
        auto data = At(value);
        slider->OnPointerDown(data);
    }
    void DragTo(float value)
    {
        auto data = At(value);
        slider->OnDrag(data);
    }
    void Release()
    {
        auto data = At(0);
        slider->OnPointerUp(data);
    }

    Platform::Engine::SceneObject* canvas = NewCanvas();
    std::shared_ptr<RecordingLock> lock;
    SliderLock* slider = nullptr;
};

TEST_F(GUISliderLockTest, HoldingTheHandleAtTheEndUnlocksOnceAndThenIgnoresInput)
{
    Press(0.5f);
    Step();
    DragTo(1);
    Step(6);
    EXPECT_FALSE(slider->IsFinished()) << "0.1875 s at the end";
    Step();
    EXPECT_TRUE(slider->IsFinished());
    EXPECT_EQ(lock->unlocks, 1);
    Press(0.2f);
    DragTo(0.1f);
    Release();
    Step(20);
    EXPECT_FLOAT_EQ(slider->Value(), 1);
    EXPECT_EQ(lock->unlocks, 1);
}

TEST_F(GUISliderLockTest, TimeAtTheEndAddsUpOverOneDrag)
{
    Press(0.5f);
    Step();
    DragTo(1);
    Step(3);
    DragTo(0.9f);
    Step(2);
    DragTo(1);
    Step(3);
    EXPECT_FALSE(slider->IsFinished());
    Step();
    EXPECT_TRUE(slider->IsFinished());
}

TEST_F(GUISliderLockTest, ALetGoHandleMovesAsAThrownBody)
{
    struct Case
    {
        const char* name;
        float pressAt;
        float dragTo; // one frame after the press; < 0: no drag step
        int framesBefore;
        bool movedBefore;
        int framesAfter;
        float valueAfter;
        bool unlocked;
    };
    const Case cases[] = {
        // 0.5 - 1.5 t^2 reaches 0 after about 0.58 s, and rests there.
        {"back to the start", 0.5f, -1, 16, true, 5, 0, false},
        // 0.6 at speed 2 reaches the end after 0.25 s, then stays 0.2 s and unlocks.
        {"on to the end", 0.5375f, 0.6f, 8, true, 7, 1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        Press(c.pressAt);
        if (c.dragTo >= 0)
        {
            Step();
            DragTo(c.dragTo);
        }
        const float released = slider->Value();
        Release();
        Step(c.framesBefore);
        EXPECT_EQ(slider->Value() != released, c.movedBefore);
        EXPECT_GT(slider->Value(), 0);
        EXPECT_FALSE(slider->IsFinished());
        Step(c.framesAfter);
        EXPECT_FLOAT_EQ(slider->Value(), c.valueAfter);
        EXPECT_EQ(slider->IsFinished(), c.unlocked);
        EXPECT_EQ(lock->unlocks, c.unlocked ? 1 : 0);
        Step(10);
        EXPECT_FLOAT_EQ(slider->Value(), c.valueAfter) << "at rest";
    }
}

TEST_F(GUISliderLockTest, ADragStepInTheSameInstantMeasuresSpeedOne)
{
    Press(0.2f);
    DragTo(0.3f);
    EXPECT_FLOAT_EQ(slider->Speed(), 1);
}

TEST_F(GUISliderLockTest, ACaughtSlideHoldsAndGoesOnWithItsSpeedWhenLetGo)
{
    Press(0.3f);
    Step();
    DragTo(0.4f); // 3.2 a second
    Release();
    Step(2);
    const float caught = slider->Value();
    const float speed = slider->Speed();
    // Not interactable: the press does not move the handle, but it still holds the slide.
    lock->SetMember(eUIMember::interactable, SValue(false));
    Press(0.9f);
    Step(5);
    EXPECT_FLOAT_EQ(slider->Value(), caught);
    EXPECT_FLOAT_EQ(slider->Speed(), speed);
    Release();
    Step();
    EXPECT_FLOAT_EQ(slider->Value(), caught + speed / 32);
}

TEST_F(GUISliderLockTest, PressAndReleaseReachTheScriptsOnlyWhileInteractable)
{
    EXPECT_TRUE(lock->Answer("OnPointerDown"));
    EXPECT_TRUE(lock->Answer("OnPointerUp"));
    lock->SetMember(eUIMember::interactable, SValue(false));
    EXPECT_FALSE(lock->Answer("OnPointerDown"));
    EXPECT_FALSE(lock->Answer("OnPointerUp"));
    EXPECT_TRUE(lock->Answer("OnSliderUnlock"));
}

TEST_F(GUISliderLockTest, CreationBuildsTheCaptionUnderTheFillAndLeavesTheRangeAlone)
{
    auto created = GUISliderLock::CreateSliderLock("Unlock", "11", "12", "13", 0, 0, 300, 30, nullptr, true,
                                                   GUISliderLock::eTransition::None, 0, true, false);
    auto* main = created->MainGo()->Go();
    ASSERT_EQ(main->ChildCount(), 4u);
    EXPECT_EQ(main->Child(0)->Name(), "BackGround");
    EXPECT_EQ(main->Child(1)->Name(), "Text");
    EXPECT_EQ(main->Child(2)->Name(), "FillArea");
    EXPECT_EQ(main->Child(3)->Name(), "HandleSlideArea");
    EXPECT_FALSE(created->BgImg()->RaycastTarget());
    EXPECT_FALSE(created->FillImg()->RaycastTarget());
    EXPECT_TRUE(created->HandleImg()->RaycastTarget());
    EXPECT_FLOAT_EQ(created->m_Slider()->MaxValue(), 1);
    created->SetMember(eUIMember::slider_max, SValue(50.0f));
    EXPECT_FLOAT_EQ(created->m_Slider()->MaxValue(), 1);
    // An empty caption text keeps the caption as it was.
    created->TextString("Slide");
    created->TextString("");
    EXPECT_EQ(created->LabelText()->GetText(), "Slide");
}

} // namespace
} // namespace CorvaTest
