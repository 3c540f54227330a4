/*
 * Drives an engine slider whose `call` member may hold a hook that receives written values. The
 * fixture builds one slider under a canvas and records its change events in `changes`. The tests
 * compare three routes into the value: writes without a hook, script writes with one, and pointer
 * input through the UI driver.
 */
#include "framework/gui/controls/ExtSlider.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/testkit/UiDriver.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/platform/testkit/UiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using namespace Platform::Engine;
using CorvaFramework::ExtSlider;
using Platform::Testkit::UiDriver;
using testing::ElementsAre;

namespace CorvaTest
{
namespace
{

// Canvas
//   Slider (0, 0) 200 x 20: a background image and the hooked slider, range 0 to 1
//     HandleSlideArea  fills the slider
//       Handle
class ExtSliderTest : public EngineTest
{
protected:
    ExtSliderTest()
    {
        slider->SetHandleRect(handle->GetRectTransform());
        slider->onValueChanged.Add([this](float value) { changes.push_back(value); });
    }

    SceneObject* canvas = NewCanvas();
    SceneObject* object = Element("Slider", canvas, {0, 0}, {200, 20});
    Image* background = object->AddComponent<Image>();
    ExtSlider* slider = object->AddComponent<ExtSlider>();
    SceneObject* area = Element("HandleSlideArea", object, {0, 0}, {200, 20});
    SceneObject* handle = Element("Handle", area, {0, 0}, {20, 20});
    std::vector<float> changes;
};

TEST_F(ExtSliderTest, WithoutAHookTheSliderKeepsItsRangeAndReportsChanges)
{
    slider->SetValue(0.25f);
    slider->SetValue(0.25f);
    // 3.0 is above the range and lands as 1.0. The repeated 0.25 changes nothing, so three writes
    // leave two entries in `changes`.
    slider->SetValue(3.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    EXPECT_THAT(changes, ElementsAre(0.25f, 1.0f));
    EXPECT_FLOAT_EQ(handle->GetRectTransform()->AnchorMin().x, 1.0f);
}

TEST_F(ExtSliderTest, TheHookHearsEachWriteAsWrittenWhileTheOldValueIsStillThere)
{
    std::vector<std::pair<float, float>> heard; // (written, value while the hook runs)
    slider->call = [&](float value) { heard.emplace_back(value, slider->Value()); };
    slider->SetValue(0.5f);
    slider->SetValue(-2.0f);
    slider->SetValue(0.0f);
    // The hook gets -2.0 before it is limited to the range, while the slider still reads 0.5. The
    // last write is heard too, although the value is already 0.
    EXPECT_THAT(heard, ElementsAre(std::pair{0.5f, 0.0f}, std::pair{-2.0f, 0.5f}, std::pair{0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
}

TEST_F(ExtSliderTest, APlayersPressAndDragWriteThroughTheHook)
{
    std::vector<float> heard;
    slider->call = [&](float value) { heard.push_back(value); };
    // The press lands in the middle of the 200 wide slider, 100 / 200 = 0.5, and the drag ends at
    // 150 / 200 = 0.75.
    UiDriver::Drag("Canvas/Slider", {50, 0}, 2);
    ASSERT_FALSE(heard.empty());
    EXPECT_FLOAT_EQ(heard.front(), 0.5f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    EXPECT_FLOAT_EQ(heard.back(), 0.75f);

    slider->SetInteractable(false);
    heard.clear();
    UiDriver::Drag("Canvas/Slider", {-50, 0}, 2);
    EXPECT_TRUE(heard.empty());
}

} // namespace
} // namespace CorvaTest
