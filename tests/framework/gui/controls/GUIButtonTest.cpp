/*
 * Tests a script-facing button that wraps an engine image, a button component and a caption label.
 * Most tests create a button, then hand it sprites through `OnResoureSprite` as a finished load
 * would, and compare the element's members with the state of the engine components. What a button
 * does depends largely on its transition: sprite swap derives further sprite names, colour tint
 * keeps tints, and no transition turns it grey while disabled. The grey tests share static
 * materials, which the second fixture installs before each test and removes afterwards.
 */
#include "framework/gui/controls/GUIButton.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Shadow.h"
#include "platform/engine/Texture2D.h"
#include "tests/framework/gui/UIElementTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace CorvaFramework;
using Platform::Engine::Color;
using Platform::Engine::Selectable;
using Platform::Engine::Sprite;

namespace
{

// The texture is fixed at 64 x 64, so `w` and `h` have to stay within that. A non-zero border
// makes the sprite one that can be sliced; the default leaves it plain.
std::shared_ptr<Sprite> MakeSprite(float w, float h, Platform::Engine::Vector4 border = {})
{
    auto texture =
        std::make_shared<Platform::Engine::Texture2D>(64, 64, Platform::Engine::TextureFormat::RGBA32, false);
    return Sprite::Create(texture, Platform::Engine::Rect(0, 0, w, h), {0.5f, 0.5f}, 100.0f, border);
}

class GUIButtonTest : public CorvaTest::UIElementTest
{
protected:
    // Buttons are made at (0, 0) without a parent. Passing 0 for both `w` and `h` selects the
    // native size path, in which the arriving sprite decides the size.
    static std::shared_ptr<GUIButton> Button(const std::string& sprite, Selectable::Transition transition,
                                             const std::string& text = "", int32_t w = 100, int32_t h = 40)
    {
        return GUIButton::CreateButton("button", sprite, 0, 0, nullptr, transition, text, w, h, false, false);
    }
};

TEST_F(GUIButtonTest, CreationBuildsImageButtonAndCaption)
{
    const auto button = Button("1800201220", Selectable::Transition::None);
    ASSERT_NE(button->Img(), nullptr);
    ASSERT_NE(button->ButtonComponent(), nullptr);
    EXPECT_EQ(button->ButtonComponent()->TargetGraphic(), button->Img());
    EXPECT_EQ(button->ButtonComponent()->GetNavigationMode(), Selectable::NavigationMode::None);
    ASSERT_NE(button->LabelText(), nullptr);
    EXPECT_EQ(button->LabelText()->Alignment(), Platform::Engine::TextAnchor::MiddleCenter);
    // The caption lives on an object of its own below the button's main object, which is why
    // hiding it or outlining it can leave the button itself alone.
    EXPECT_EQ(button->Label()->Go()->GetTransform().Parent(), &button->MainGo()->Go()->GetTransform());
    EXPECT_TRUE(button->Interactable());
    EXPECT_TRUE(button->PlayClickSound());
    EXPECT_EQ(button->GetButtonSpriteName(), "1800201220");
}

// A derived button replaces the caption text as the class shape lets it.
class ShoutingButton : public GUIButton
{
public:
    // Declaring this override hides the base's other `TextString` overloads, the getter among
    // them, so the using-declaration below has to bring them back. An empty optional is passed on
    // as it is, because there is no text to extend.
    void TextString(const std::optional<std::string>& value) override
    {
        GUIButton::TextString(value ? std::optional<std::string>(*value + "!") : value);
    }
    using GUIButton::TextString;
};

TEST_F(GUIButtonTest, TheMemberConstantsAndTheVirtualCaptionText)
{
    EXPECT_EQ(static_cast<int32_t>(GUIButton::Enum_Label), 20);
    EXPECT_EQ(static_cast<int32_t>(GUIButton::Enum_Label_Color), 694);
    const auto button = Button("1800201220", Selectable::Transition::None, "go");
    const auto derived = UIElement::Create<ShoutingButton>("shout", nullptr, 0, 0, 100, 40, false);
    ASSERT_NE(derived, nullptr);
    // The write goes through a base reference, so "x!" can come back only if the setter is
    // dispatched virtually.
    GUIButton& asBase = *derived;
    asBase.TextString(std::optional<std::string>("x"));
    EXPECT_EQ(asBase.TextString(), "x!");
    EXPECT_EQ(button->TextString(), "go");
}

TEST_F(GUIButtonTest, SpriteSwapSetsPressedAndDisabledSprites)
{
    const auto button = Button("1800201220", Selectable::Transition::SpriteSwap);
    EXPECT_EQ(button->ButtonComponent()->GetTransition(), Selectable::Transition::SpriteSwap);
    // The state sprite names are the normal name read as a number plus 2 for pressed and plus 3
    // for disabled: 1800201220 gives 1800201222 and 1800201223. The first state name stays empty.
    EXPECT_EQ(button->GetMemberString(eUIMember::spriteName2), "1800201222");
    EXPECT_EQ(button->GetMemberString(eUIMember::spriteName3), "1800201223");
    EXPECT_EQ(button->GetMemberString(eUIMember::spriteName1), "");

    const auto pressed = MakeSprite(8, 8);
    // An arriving sprite is matched by its name, so this one goes into the pressed slot and not
    // onto the image.
    button->OnResoureSprite("1800201222", pressed);
    EXPECT_EQ(button->ButtonComponent()->GetSpriteState().pressedSprite, pressed);
}

TEST_F(GUIButtonTest, TintsAreKeptOnlyUnderColourTint)
{
    const auto none = Button("1", Selectable::Transition::None);
    none->PressedColor(Color(0.1f, 0.2f, 0.3f, 1.0f));
    // Without colour tint the write is dropped and does not even leave a stored member behind.
    EXPECT_FALSE(none->HasMember(eUIMember::color2));

    const auto tint = Button("1", Selectable::Transition::ColorTint);
    // Choosing the tint copies the component's tints in; the highlight turns white.
    EXPECT_EQ(tint->NormalColor(), tint->ButtonComponent()->GetColors().normalColor);
    EXPECT_EQ(tint->HighlightedColor(), Color::white());
    EXPECT_EQ(tint->ButtonComponent()->GetColors().highlightedColor, Color::white());
    // Writing the highlight has no effect: it reads white again afterwards, while the pressed tint
    // written next does reach the component.
    tint->HighlightedColor(Color(0.5f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(tint->HighlightedColor(), Color::white());
    tint->PressedColor(Color(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(tint->ButtonComponent()->GetColors().pressedColor, Color(0.1f, 0.2f, 0.3f, 1.0f));
}

TEST_F(GUIButtonTest, CaptionShowsHidesAndKeepsItsLastText)
{
    const auto button = Button("1", Selectable::Transition::None, "OK");
    EXPECT_EQ(button->Label_Color(), Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(button->LabelText()->GetColor(), Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(button->LabelText()->GetText(), "OK");
    EXPECT_TRUE(button->Label()->Active());
    EXPECT_EQ(button->FontName(), button->GetFontResKey("system"));

    // An empty text hides the label object but does not touch its text component, which still
    // holds "OK". The next non-empty text has to show the label again as well as set the text.
    button->TextString("");
    EXPECT_FALSE(button->Label()->Active());
    EXPECT_EQ(button->LabelText()->GetText(), "OK");
    button->TextString("Go");
    EXPECT_TRUE(button->Label()->Active());
    EXPECT_EQ(button->LabelText()->GetText(), "Go");

    const auto plain = Button("1", Selectable::Transition::None);
    // The label colour member comes with a caption, so a button created without text has none.
    EXPECT_FALSE(plain->HasMember(eUIMember::btn_Label_Color));
}

TEST_F(GUIButtonTest, NormalSpriteArrivalShowsItAndMakesTheButtonReady)
{
    // With an empty sprite name no load is awaited or finished, and the button stays unready.
    const auto empty = Button("", Selectable::Transition::None);
    EXPECT_FALSE(empty->IsInitialize());

    const auto button = Button("1800201220", Selectable::Transition::ColorTint);
    // The sprite table lacks it: the failed load still makes the button ready. It failed before the
    // tint was chosen, so the black tint was dropped; a failed load under colour tint keeps it.
    EXPECT_TRUE(button->IsInitialize());
    EXPECT_EQ(button->NormalColor(), Color::white());
    // A null sprite stands for a failed load. Delivered now, with colour tint already chosen, it
    // turns the normal tint black.
    button->OnResoureSprite("1800201220", nullptr);
    EXPECT_EQ(button->NormalColor(), Color(0.0f, 0.0f, 0.0f, 1.0f));

    // The border of 4 on each side is what makes the image switch to the sliced type.
    const auto sliced = MakeSprite(32, 32, {4, 4, 4, 4});
    button->OnResoureSprite("1800201220", sliced);
    EXPECT_EQ(button->Img()->GetSprite(), sliced);
    EXPECT_EQ(button->Img()->GetType(), Platform::Engine::Image::Type::Sliced);
}

TEST_F(GUIButtonTest, ANormalSpriteWithoutAnImageIsLogged)
{
    // The empty name matters here: a button that is already ready would make the last check of
    // this test meaningless.
    const auto button = Button("", Selectable::Transition::None);
    ASSERT_FALSE(button->IsInitialize());
    // The image has to be gone at once, since the next line and the sprite delivery both depend on
    // `Img()` being null.
    Platform::Engine::Object::DestroyImmediate(button->Img());
    ASSERT_EQ(button->Img(), nullptr);
    button->NormalSprite("1800201220");
    button->OnResoureSprite("1800201220", MakeSprite(8, 8));
    EXPECT_TRUE(logs.Contains("OnResoureSprite : button"));
    // The readiness check wants an image, so the element's hook keeps it unready.
    EXPECT_FALSE(button->IsInitialize());
}

TEST_F(GUIButtonTest, AZeroSizedButtonTakesItsSpritesNativeSize)
{
    // The size of 0 by 0 makes the 32 x 16 sprite set the button's size when it arrives.
    const auto button = Button("7", Selectable::Transition::None, "", 0, 0);
    button->OnResoureSprite("7", MakeSprite(32, 16));
    const auto* rect = button->MainGo()->Go()->GetRectTransform();
    EXPECT_FLOAT_EQ(rect->SizeDelta().x, 32.0f);
    EXPECT_FLOAT_EQ(rect->SizeDelta().y, 16.0f);
}

TEST_F(GUIButtonTest, ADisabledButtonLetsNoPointerEventReachTheScripts)
{
    const auto button = Button("1", Selectable::Transition::None);
    EXPECT_TRUE(button->OnPointerClick({}, nullptr));
    button->Interactable(false);
    EXPECT_FALSE(button->ButtonComponent()->Interactable());
    EXPECT_FALSE(button->OnPointerClick({}, nullptr));
    EXPECT_FALSE(button->OnPointerDown({}, nullptr));
    // Click and pointer down turn false once the button is disabled, but a drag still returns
    // true.
    EXPECT_TRUE(button->OnDrag({}, nullptr));
}

TEST_F(GUIButtonTest, TheOutlineIsOnTheCaption)
{
    const auto button = Button("1", Selectable::Transition::None, "OK");
    button->IsOutLine(true);
    button->OutLine_Distance(2.0f);
    button->OutLine_Color(Color(1.0f, 0.0f, 0.0f, 1.0f));
    const auto* outline = button->Label()->Go()->GetComponent<Platform::Engine::Outline>();
    ASSERT_NE(outline, nullptr);
    // The single distance is used for both axes, so 2 becomes (2, 2).
    EXPECT_EQ(outline->EffectDistance(), Platform::Engine::Vector2(2.0f, 2.0f));
    EXPECT_EQ(outline->EffectColor(), Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(button->MainGo()->Go()->GetComponent<Platform::Engine::Outline>(), nullptr);
    button->IsOutLine(false);
    EXPECT_EQ(button->Label()->Go()->GetComponent<Platform::Engine::Outline>(), nullptr);
}

TEST_F(GUIButtonTest, ClickListenersHearTheEngineButton)
{
    const auto button = Button("1", Selectable::Transition::None);
    int clicks = 0;
    button->AddButtonOnClickEvent([&clicks] { ++clicks; });
    // The engine event is raised directly, without a pointer, so this checks just the link from
    // the component to the added listener.
    button->ButtonComponent()->onClick.Invoke();
    EXPECT_EQ(clicks, 1);
}

TEST_F(GUIButtonTest, DestructionCleansTheSpriteSetAndNames)
{
    const auto button = Button("100", Selectable::Transition::SpriteSwap, "OK");
    button->OnResoureSprite("102", MakeSprite(8, 8));
    // The component is fetched before `OnDestroy`, so that the check below does not depend on what
    // the element hands out afterwards.
    Platform::Engine::Button* component = button->ButtonComponent();
    button->OnDestroy();
    EXPECT_EQ(component->GetSpriteState().pressedSprite, nullptr);
    EXPECT_EQ(button->NormalSprite(), "");
    EXPECT_EQ(button->TextString(), "");
    EXPECT_EQ(button->Img()->GetSprite(), nullptr);
}

} // namespace

namespace
{

// Shared grey materials: the element class's table answers their loads at once.
class GUIButtonGreyTest : public GUIButtonTest
{
protected:
    // The base set-up runs first. Both the table and the two material keys are static, so they
    // outlive a test, and the keys registered here must equal the ones given to `MatName` for the
    // lookup to succeed.
    void SetUp() override
    {
        GUIButtonTest::SetUp();
        for (const auto& [key, name] : {std::pair{9101, "GrayMat"}, std::pair{9102, "GrayFontMat"}})
        {
            UIElement::staticRes()[key] = std::make_shared<Platform::Engine::BundleAsset>(
                name, Platform::Engine::AssetKind::Material,
                std::make_shared<const std::vector<std::uint8_t>>());
        }
        UIElement::MatName::GrayMat(9101);
        UIElement::MatName::GrayFontMat(9102);
    }
    void TearDown() override
    {
        // The static state is emptied before the base tears down; left in place, the materials
        // would turn up in later tests of the same process.
        UIElement::staticRes().clear();
        UIElement::MatName::GrayMat(0);
        UIElement::MatName::GrayFontMat(0);
        GUIButtonTest::TearDown();
    }
    // Names the image's material, then the caption's, with "none" for a null one. A disabled plain
    // button thus reads "GrayMat GrayFontMat".
    static std::string MaterialsOf(const GUIButton& button)
    {
        const auto name = [](const std::shared_ptr<Platform::Engine::Material>& m)
        { return m ? m->Name() : std::string("none"); };
        return name(button.Img()->GetMaterial()) + " " + name(button.LabelText()->GetMaterial());
    }
};

TEST_F(GUIButtonGreyTest, OnlyAButtonWithoutTransitionTurnsGreyWhileDisabled)
{
    struct Case
    {
        Selectable::Transition transition;
        const char* disabled;
    };
    // The disabled look of the other two transitions comes from tints or sprites, so their
    // materials must stay unset.
    for (const Case c : {Case{Selectable::Transition::None, "GrayMat GrayFontMat"},
                         Case{Selectable::Transition::ColorTint, "none none"},
                         Case{Selectable::Transition::SpriteSwap, "none none"}})
    {
        const auto button = Button("1800201220", c.transition, "OK");
        EXPECT_EQ(MaterialsOf(*button), "none none");
        button->Interactable(false);
        EXPECT_EQ(MaterialsOf(*button), c.disabled) << static_cast<int>(c.transition);
        // Enabling the button again has to take both materials off, not only the one on the image.
        button->Interactable(true);
        EXPECT_EQ(MaterialsOf(*button), "none none");
        button->Destroy();
    }
    // Shared materials are never given back by a button.
    EXPECT_NE(UIElement::staticRes()[9101], nullptr);
    EXPECT_NE(UIElement::staticRes()[9102], nullptr);
}

} // namespace
