#include "framework/gui/controls/GUISlider.h"
#include "framework/gui/controls/GUIToggle.h"
#include "framework/gui/controls/GUISliderHooks.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture2D.h"
#include "platform/testkit/UiDriver.h"
#include "tests/framework/gui/UIElementTestSupport.h"
#include "tests/platform/testkit/UiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace CorvaFramework;
using Platform::Engine::Sprite;
using Platform::Testkit::UiDriver;
using testing::ElementsAre;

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

// Records each value-change event with the value the element still held while the event ran.
class RecordingSlider : public GUISlider
{
public:
    std::vector<std::pair<float, float>> events; // (event value, Value() during the event)

protected:
    void CollectEventMethods() override
    {
        GUISlider::CollectEventMethods();
        DeclareEventMethod("OnValueChange",
                           [this](const Boxed& value, const Platform::Engine::BaseEventData*)
                           {
                               events.emplace_back(value.Get<float>(), Value());
                               return true;
                           });
    }
};

class GUISliderTest : public UIElementTest
{
protected:
    void TearDown() override
    {
        GUISliderHooks::Current().IsInSelectServer = nullptr;
        UIElementTest::TearDown();
    }

    // "Canvas/Volume", 200 by 20, range 0 to 100, its sprites delivered.
    std::shared_ptr<RecordingSlider> MakeSlider(bool autoSize)
    {
        auto slider = Make<RecordingSlider>("Volume", nullptr, false, 0, 0, 200, 20);
        slider->NormalSprite("11");
        slider->FillImgName("12");
        slider->BgImgName("13");
        slider->HandleSize({30, 40});
        slider->OnResoureSprite("11", MakeSprite());
        slider->OnResoureSprite("12", MakeSprite());
        slider->OnResoureSprite("13", MakeSprite());
        slider->MainGo()->Go()->SetParent(canvas);
        slider->SetMember(eUIMember::slider_max, SValue(100.0f));
        slider->SetMember(eUIMember::autoSize, SValue(autoSize));
        slider->SetMember(eUIMember::interactable, SValue(true));
        slider->ReSize();
        return slider;
    }

    Platform::Engine::SceneObject* canvas = NewCanvas();
};

TEST_F(GUISliderTest, OnlyValuesThatStartAtTheSliderReachTheScriptsBeforeTheyAreStored)
{
    auto slider = MakeSlider(true);
    ASSERT_TRUE(slider->IsInitialize());
    slider->Value(25);
    EXPECT_FLOAT_EQ(slider->m_Slider()->Value(), 25);
    EXPECT_TRUE(slider->events.empty());

    // A press at the middle, then a drag of a quarter of the width.
    UiDriver::Drag("Canvas/Volume", {50, 0}, 2);
    ASSERT_FALSE(slider->events.empty());
    EXPECT_EQ(slider->events.front(), (std::pair{50.0f, 25.0f}));
    EXPECT_FLOAT_EQ(slider->events.back().first, 75.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 75.0f);

    const std::size_t before = slider->events.size();
    slider->m_Slider()->SetValue(75.0f);
    EXPECT_EQ(slider->events.size(), before);
}

TEST_F(GUISliderTest, CreationStoresTheRangeAndTheGameStateSwapsTheServerScreenSprites)
{
    auto slider = GUISlider::CreateSlider("S", "11", "1800608130", "1800608140", 0, 0, 200, 20, nullptr, 20,
                                          true, GUISlider::eTransition::None, 10, 50, 0, false, false);
    EXPECT_FLOAT_EQ(slider->m_Slider()->MinValue(), 10);
    EXPECT_FLOAT_EQ(slider->m_Slider()->MaxValue(), 50);
    EXPECT_FLOAT_EQ(slider->Min(), 10);
    EXPECT_FLOAT_EQ(slider->Max(), 50);
    EXPECT_FLOAT_EQ(slider->m_Slider()->Value(), 20);
    EXPECT_EQ(slider->FillImgName(), "1800608130");
    slider->SetMember(eUIMember::slider_max, SValue(60.0f));
    EXPECT_FLOAT_EQ(slider->m_Slider()->MaxValue(), 60);
    EXPECT_FLOAT_EQ(slider->m_Slider()->MinValue(), 10);

    GUISliderHooks::Current().IsInSelectServer = [] { return true; };
    auto server = GUISlider::CreateSlider("T", "11", "1800608130", "1800608140", 0, 0, 200, 20, nullptr, 0,
                                          true, GUISlider::eTransition::None, 0, 1, 0, false, false);
    EXPECT_EQ(server->FillImgName(), "1800408160");
    EXPECT_EQ(server->BgImgName(), "1800200011");
}

TEST_F(GUISliderTest, TheAreaRectanglesAndTheMemberKeyConstants)
{
    auto slider = GUISlider::CreateSlider("S", "11", "1800608130", "1800608140", 0, 0, 200, 20, nullptr, 20,
                                          true, GUISlider::eTransition::None, 10, 50, 0, false, false);
    ASSERT_NE(slider->HandleAreaRect(), nullptr);
    EXPECT_EQ(slider->HandleAreaRect(), slider->Handle()->Go()->Parent()->GetRectTransform());
    EXPECT_EQ(slider->FillAreaRect(), slider->Fill()->Go()->Parent()->GetRectTransform());
    EXPECT_EQ(slider->BgRect(), slider->Bg()->Go()->GetRectTransform());
    const std::pair<int32_t, int32_t> keys[] = {
        {GUISlider::Enum_FillImgName, 664}, {GUISlider::Enum_BgImgName, 665},  {GUISlider::Enum_Direction, 666},
        {GUISlider::Enum_Value, 667},       {GUISlider::Enum_Max, 668},        {GUISlider::Enum_Min, 669},
        {GUISlider::Enum_HandleImgSize, 670}, {GUISlider::Enum_FillImgSize, 671}, {GUISlider::Enum_BgImgSize, 672},
        {GUISlider::Enum_Interactable, 673}, {GUISlider::Enum_HandlePivot, 675}, {GUIToggle::Enum_GraphicImgName, 664},
    };
    for (const auto& [constant, key] : keys)
    {
        EXPECT_EQ(constant, key);
    }
    EXPECT_FLOAT_EQ(slider->GetMember(GUISlider::Enum_Max).ToSingle(), 50);
}

TEST_F(GUISliderTest, TheHandleIsASquareOfTheThicknessInAutoSizeAndHandleSizeOtherwise)
{
    for (const auto& [autoSize, width, height] :
         {std::tuple{true, 20.0f, 20.0f}, std::tuple{false, 30.0f, 40.0f}})
    {
        auto slider = MakeSlider(autoSize);
        Step();
        const auto rect = slider->Handle()->Go()->GetRectTransform()->GetRect();
        EXPECT_FLOAT_EQ(rect.width, width) << autoSize;
        EXPECT_FLOAT_EQ(rect.height, height) << autoSize;
        slider->Destroy();
    }
}

TEST_F(GUISliderTest, AnEmptyBackgroundNameHidesOnlyTheBackground)
{
    auto slider = MakeSlider(true);
    slider->BgImgName("");
    EXPECT_FALSE(slider->Bg()->Go()->ActiveSelf());
    EXPECT_TRUE(slider->Fill()->Go()->ActiveSelf());
    EXPECT_TRUE(slider->Handle()->Go()->ActiveSelf());
}

} // namespace
} // namespace CorvaTest
