#include "framework/gui/controls/GUISelectable.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture2D.h"
#include "platform/runtime/FormatException.h"
#include "tests/framework/gui/UIElementTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace CorvaFramework;
using Platform::Engine::Selectable;
using Platform::Engine::Sprite;

namespace
{

class PlainSelectable final : public Selectable
{
};

// The smallest control of the family: an engine selectable on its main object, the transition and
// state sprites applied by the base's common steps.
class SwapControl : public GUISelectable
{
public:
    using GUISelectable::DisableSprite;
    using GUISelectable::HighlightSprite;
    using GUISelectable::NormalSprite;
    using GUISelectable::PressSprite;
    using GUISelectable::Selectable;
    using GUISelectable::Transition;

    void OnCreate(int32_t, int32_t, int32_t, int32_t) override
    {
        const auto go = CGameObject::Create(Key(), nullptr, true);
        MainGo(go);
        go->AddComponent<PlainSelectable>();
    }
    void OnResoureSprite(const std::string& name, const std::shared_ptr<Sprite>& sprite) override
    {
        PutStateSprite(name, sprite);
    }

protected:
    void OnChangedMember(int32_t key, const SValue& value) override
    {
        GUISelectable::OnChangedMember(key, value);
        if (key == static_cast<int32_t>(eUIMember::selectableTransition))
        {
            ApplyTransition(value, [this] { ClearStateSprites(); });
        }
        LoadStateSprite(key, value);
    }
};

std::shared_ptr<Sprite> MakeSprite()
{
    auto texture =
        std::make_shared<Platform::Engine::Texture2D>(8, 8, Platform::Engine::TextureFormat::RGBA32, false);
    return Sprite::Create(texture, Platform::Engine::Rect(0, 0, 8, 8), {0.5f, 0.5f});
}

class GUISelectableTest : public CorvaTest::UIElementTest
{
protected:
    std::shared_ptr<SwapControl> control = Make<SwapControl>("control");
};

TEST_F(GUISelectableTest, HighlightIsPinnedWhateverIsStored)
{
    control->HighlightSprite("1800608131");
    EXPECT_EQ(control->HighlightSprite(), "");
    control->SetMember(eUIMember::color1, SValue(Platform::Engine::Color(0.2f, 0.3f, 0.4f, 0.5f)));
    EXPECT_EQ(control->GetMember(eUIMember::color1).ToColor(), Platform::Engine::Color::white());
    // The other tints and sprites pass unchanged.
    control->SetMember(eUIMember::color2, SValue(Platform::Engine::Color(0.2f, 0.3f, 0.4f, 0.5f)));
    EXPECT_EQ(control->GetMember(eUIMember::color2).ToColor(), Platform::Engine::Color(0.2f, 0.3f, 0.4f, 0.5f));
    control->PressSprite("7");
    EXPECT_EQ(control->PressSprite(), "7");
}

TEST_F(GUISelectableTest, UnsetMembersReadAsNone)
{
    EXPECT_EQ(control->NormalSprite(), std::nullopt);
    EXPECT_EQ(control->PressSprite(), std::nullopt);
    EXPECT_EQ(control->Transition(), Selectable::Transition::None);
}

TEST_F(GUISelectableTest, SpriteSwapDerivesTheStateNamesFromTheNormalSprite)
{
    struct Case
    {
        const char* normal;
        const char* pressed;
        const char* disabled;
    };
    for (const Case& c : {Case{"1800608130", "1800608132", "1800608133"}, Case{"0", "2", "3"},
                          Case{"18446744073709551613", "18446744073709551615", "0"}})
    {
        SCOPED_TRACE(c.normal);
        auto element = Make<SwapControl>(std::string("swap") + c.normal);
        element->NormalSprite(c.normal);
        element->Transition(Selectable::Transition::SpriteSwap);
        EXPECT_EQ(element->Selectable()->GetTransition(), Selectable::Transition::SpriteSwap);
        EXPECT_EQ(element->HighlightSprite(), "");
        EXPECT_EQ(element->PressSprite(), c.pressed);
        EXPECT_EQ(element->DisableSprite(), c.disabled);
    }
}

TEST_F(GUISelectableTest, LeavingSpriteSwapEmptiesTheStateSpritesOfNamesAndComponent)
{
    control->NormalSprite("1800608130");
    control->Transition(Selectable::Transition::SpriteSwap);
    const auto pressed = MakeSprite();
    const auto disabled = MakeSprite();
    control->OnResoureSprite("1800608132", pressed);
    control->OnResoureSprite("1800608133", disabled);
    ASSERT_EQ(control->Selectable()->GetSpriteState().pressedSprite, pressed);
    ASSERT_EQ(control->Selectable()->GetSpriteState().disabledSprite, disabled);

    control->Transition(Selectable::Transition::ColorTint);
    EXPECT_EQ(control->PressSprite(), "");
    EXPECT_EQ(control->DisableSprite(), "");
    EXPECT_EQ(control->Selectable()->GetSpriteState().pressedSprite, nullptr);
    EXPECT_EQ(control->Selectable()->GetSpriteState().disabledSprite, nullptr);
    EXPECT_EQ(control->NormalSprite(), "1800608130");
}

TEST_F(GUISelectableTest, SpriteSwapOnANameThatIsNoNumberFailsAfterTheKindIsSet)
{
    control->PressSprite("5");
    for (const char* normal : {"", "18006x", "-1", "18446744073709551616"})
    {
        SCOPED_TRACE(normal);
        control->Transition(Selectable::Transition::None);
        control->PressSprite("5");
        control->NormalSprite(normal);
        EXPECT_ANY_THROW(control->Transition(Selectable::Transition::SpriteSwap));
        EXPECT_EQ(control->Transition(), Selectable::Transition::SpriteSwap);
        EXPECT_EQ(control->Selectable()->GetTransition(), Selectable::Transition::SpriteSwap);
        EXPECT_EQ(control->PressSprite(), "5");
    }
    control->NormalSprite("x");
    control->Transition(Selectable::Transition::None);
    EXPECT_THROW(control->Transition(Selectable::Transition::SpriteSwap), Platform::Runtime::FormatException);
}

TEST_F(GUISelectableTest, AnArrivingSpriteFillsOnlyTheSlotsOfItsName)
{
    control->NormalSprite("100");
    control->Transition(Selectable::Transition::SpriteSwap);
    const auto kept = MakeSprite();
    control->OnResoureSprite("103", kept);
    control->OnResoureSprite("102", nullptr); // not found: the slot gets no sprite
    control->OnResoureSprite("999", MakeSprite());
    const Selectable::SpriteState& state = control->Selectable()->GetSpriteState();
    EXPECT_EQ(state.disabledSprite, kept);
    EXPECT_EQ(state.pressedSprite, nullptr);
    EXPECT_EQ(state.highlightedSprite, nullptr);
}

TEST_F(GUISelectableTest, CleanTransitionEmptiesTheSetAndAllFourNames)
{
    control->NormalSprite("100");
    control->Transition(Selectable::Transition::SpriteSwap);
    Selectable::SpriteState state{MakeSprite(), MakeSprite(), MakeSprite()};
    const Selectable::SpriteState cleaned = control->CleanTransition(state);
    EXPECT_EQ(cleaned.highlightedSprite, nullptr);
    EXPECT_EQ(cleaned.pressedSprite, nullptr);
    EXPECT_EQ(cleaned.disabledSprite, nullptr);
    for (const auto& name : {control->NormalSprite(), control->HighlightSprite(), control->PressSprite(),
                             control->DisableSprite()})
    {
        EXPECT_EQ(name, "");
    }
}

} // namespace
