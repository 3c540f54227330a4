/*
 * Runs GUIToggle against hand-made sprites on a test canvas, covering click order, sizing and
 * creation. MakeToggle names the two sprites and delivers them itself, so no resource loading has
 * to finish before the checks. RecordingToggle wraps the registered click handler and notes the
 * state and the handler's answer, which lets a test tell a flipped toggle from a click that was
 * also passed on. Clicks come from UiDriver by scene path, so the toggle must sit under the canvas
 * before one is sent.
 */
#include "framework/gui/controls/GUIToggle.h"
#include "framework/model/CGameObject.h"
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
#include <vector>

using namespace CorvaFramework;
using Platform::Engine::Image;
using Platform::Engine::Sprite;
using Platform::Testkit::UiDriver;
using testing::ElementsAre;

namespace CorvaTest
{
namespace
{

std::shared_ptr<Sprite> MakeSprite(float w, float h)
{
    auto texture =
        std::make_shared<Platform::Engine::Texture2D>(64, 64, Platform::Engine::TextureFormat::RGBA32, false);
    return Sprite::Create(texture, {0, 0, w, h}, {0.5f, 0.5f});
}

// Records, for each click that reaches the element's handler, the state then and whether the click
// goes on to the scripts.
class RecordingToggle : public GUIToggle
{
public:
    std::vector<std::pair<bool, bool>> clicks; // (isOn at the handler, passed on)

protected:
    void CollectEventMethods() override
    {
        // The base fills m_EventMethods, so it has to run first; at() below throws if the click
        // entry is not there yet.
        GUIToggle::CollectEventMethods();
        // A copy of the original handler, captured by value in the lambda. Looking it up again
        // inside the lambda would find the lambda itself and recurse.
        const EventMethod handler = m_EventMethods.at("OnPointerClick");
        m_EventMethods["OnPointerClick"] =
            [this, handler](const Boxed& key, const Platform::Engine::BaseEventData* data)
        {
            const bool passed = handler(key, data);
            // isOn() is read after the handler has run, so the pair shows the state the scripts
            // would see, not the one before the click.
            clicks.emplace_back(isOn(), passed);
            return passed;
        };
    }
};

class GUIToggleTest : public UIElementTest
{
protected:
    // "Canvas/Remember", its sprites delivered.
    std::shared_ptr<RecordingToggle> MakeToggle(int32_t w, int32_t h)
    {
        auto toggle = Make<RecordingToggle>("Remember", nullptr, false, 0, 0, w, h);
        // A new toggle is not initialized. It becomes so once both named sprites have been
        // delivered below, each under the name it was requested by.
        EXPECT_FALSE(toggle->IsInitialize());
        toggle->NormalSprite("21");
        toggle->SetToggleIsOn(false);
        toggle->SetMember(eUIMember::slider_fillImgName, SValue(std::string("22")));
        toggle->OnResoureSprite("21", MakeSprite(30, 20));
        toggle->OnResoureSprite("22", MakeSprite(10, 12));
        toggle->MainGo()->Go()->SetParent(canvas);
        return toggle;
    }

    Platform::Engine::SceneObject* canvas = NewCanvas();
};

TEST_F(GUIToggleTest, AClickFlipsTheStateBeforeItReachesTheScriptsOnlyWhileInteractable)
{
    auto toggle = MakeToggle(40, 40);
    ASSERT_TRUE(toggle->IsInitialize());
    UiDriver::Click("Canvas/Remember");
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(toggle->GraphicImg()->Enabled());
    EXPECT_THAT(toggle->clicks, ElementsAre(std::pair{true, true}));

    toggle->Interactable(false);
    UiDriver::Click("Canvas/Remember");
    EXPECT_TRUE(toggle->isOn());
    // Entry 0 is the earlier, interactable click. The loop accepts both outcomes for the disabled
    // one: no record at all, or a record that was not passed on.
    for (std::size_t i = 1; i < toggle->clicks.size(); ++i)
    {
        EXPECT_FALSE(toggle->clicks[i].second);
    }

    toggle->clicks.clear();
    toggle->SetToggleIsOn(false);
    EXPECT_FALSE(toggle->GraphicImg()->Enabled());
    // Setting the state from code changes the graphic without going through the click handler.
    EXPECT_TRUE(toggle->clicks.empty());
}

TEST_F(GUIToggleTest, TheCreateSizeIsKeptSlicedAndAZeroSizeTakesEachSpritesNativeSize)
{
    auto sized = MakeToggle(40, 40);
    Step();
    for (Image* image : {sized->TargetGraphicImg(), sized->GraphicImg()})
    {
        EXPECT_EQ(image->GetSceneObject().GetRectTransform()->SizeDelta(),
                  (Platform::Engine::Vector2{40, 40}));
        EXPECT_EQ(image->GetType(), Image::Type::Sliced);
    }
    // The next toggle reuses the name "Remember" under the same canvas, so this one goes first.
    sized->Destroy();

    auto native = MakeToggle(0, 0);
    EXPECT_EQ(native->TargetGraphicImg()->GetSceneObject().GetRectTransform()->SizeDelta(),
              (Platform::Engine::Vector2{30, 20}));
    EXPECT_EQ(native->GraphicImg()->GetSceneObject().GetRectTransform()->SizeDelta(),
              (Platform::Engine::Vector2{10, 12}));
    native->Destroy();

    // With one side zero neither rule applies: the image is not sliced, and the 10 x 12 sprite
    // does not impose its native size.
    auto half = MakeToggle(40, 0);
    EXPECT_EQ(half->GraphicImg()->GetType(), Image::Type::Simple);
    EXPECT_NE(half->GraphicImg()->GetSceneObject().GetRectTransform()->SizeDelta(),
              (Platform::Engine::Vector2{10, 12}));
}

TEST_F(GUIToggleTest, CreationSetsTheSpritesTransitionAndState)
{
    auto toggle = GUIToggle::CreateToggle("T", "1800100", "1800200", 0, 0, nullptr,
                                          GUIToggle::eTransition::SpriteSwap, true, 40, 40, false);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(toggle->GraphicImgName(), "1800200");
    // No press sprite is passed in; the name is derived from the normal one, 1800100 giving
    // 1800102.
    EXPECT_EQ(toggle->PressSprite(), "1800102");
    EXPECT_TRUE(toggle->Interactable());
    EXPECT_EQ(toggle->Toggle()->TargetGraphic(), toggle->TargetGraphicImg());
}

} // namespace
} // namespace CorvaTest
