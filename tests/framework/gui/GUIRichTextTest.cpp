// The rich-text and link-text elements: creation and members, clicks reaching the user data, atlas
// loads for the current text, the underline child, and inline images drawn at their size.
#include "tests/framework/gui/GUITextElementTestSupport.h"

#include "framework/richtext/SpriteGraphic.h"
#include "framework/richtext/UnderLineGraphic.h"
#include "platform/engine/RectTransform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace CorvaFramework;
using Platform::Engine::Vector2;
using testing::ElementsAre;

namespace CorvaTest
{
namespace
{

Vector2 Centre(const Platform::Engine::Rect& r)
{
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// The element comes back not yet ready: its font has been asked for but not delivered. Tests that
// need a working text call Show on the result first.
std::shared_ptr<GUIRichText> Rich(const std::string& text, int32_t w = 400)
{
    return GUIRichText::CreateRichText("rich", text, 0, 0, nullptr, w, 100, "system", false);
}

std::shared_ptr<GUIUrlText> Url(const std::string& text)
{
    return GUIUrlText::CreateUrlText("url", text, 0, 0, nullptr, 400, 100, "system", false, true, false);
}

TEST_F(GUITextElementTest, CreationSetsTheTextUpWaitsForItsFontAndGivesEverythingBackOnDestruction)
{
    const auto rich = Rich("hello");
    RichTextComponent* text = rich->mRichText();
    ASSERT_NE(text, nullptr);
    EXPECT_THAT(services.loads, ElementsAre("9001")) << "the font is asked for";
    EXPECT_THAT(services.events, ElementsAre("+5")) << "the click event is taken";
    EXPECT_FALSE(rich->IsInitialize()) << "not ready without its font";
    EXPECT_TRUE(rich->ShowUnderline());
    EXPECT_TRUE(text->RaycastTarget());
    EXPECT_EQ(text->Alignment(), Platform::Engine::TextAnchor::MiddleLeft);

    // Switching rich text off is ignored: the element still reports true, and so does the text
    // component beneath it.
    rich->IsRichText(false);
    EXPECT_TRUE(rich->IsRichText()) << "a rich text stays rich";
    EXPECT_TRUE(text->SupportRichText());

    Show(rich);
    EXPECT_TRUE(rich->IsInitialize());
    EXPECT_EQ(text->GetFont()->Name(), "Test");

    const auto url = Url("plain");
    ASSERT_NE(url->mUrlText(), nullptr);
    EXPECT_FALSE(url->mUrlText()->RaycastTarget()) << "only the link's own clicks count";
    ASSERT_NE(url->UnderLine(), nullptr);
    EXPECT_EQ(url->UnderLine()->Go()->Parent(), url->MainGo()->Go());
    EXPECT_EQ(url->UnderLine()->Go()->Name(), "underLine");

    // Clearing here leaves just what destruction adds to the list, one -5 for each of the two
    // elements.
    services.events.clear();
    rich->Destroy();
    url->Destroy();
    EXPECT_THAT(services.events, ElementsAre("-5", "-5"));
    // Only rich was shown, so only its font, id 1, had been delivered. The link text is destroyed
    // while it still waits for its font and has nothing to give back.
    EXPECT_THAT(services.unloads, ElementsAre(1)) << "the delivered font goes back";
}

TEST_F(GUITextElementTest, ARichTextTellsOfEveryClickAndALinkTextOnlyOfClicksOnItsLink)
{
    const auto rich = Rich("#ITEMLINK<STR:Sword,ID:1001># and more");
    const auto url = Url("#UILINK<WND:1,STR:abc,PARAM:7;8># tail");
    Show(rich);
    Show(url);
    // The click points below are computed from the link boxes, so both texts are stepped first and
    // the test stops if a box list is still empty.
    Step(3);
    const auto& richLinks = rich->mRichText()->Model().GetAllUrlInfo();
    ASSERT_EQ(richLinks.size(), 1u);
    ASSERT_FALSE(richLinks[0].boxes.empty());
    const auto& urlLinks = url->mUrlText()->Model().UrlInfos();
    ASSERT_EQ(urlLinks.size(), 1u);
    ASSERT_FALSE(urlLinks[0].boxes.empty());

    // The rows run in order on the same two elements, so a row can depend on the one before: row
    // four expects 78 because row three stored it. A rich text stores the link's whole content,
    // while the link text stores 78 for PARAM:7;8.
    const struct
    {
        bool onRich;
        bool onLink;
        bool toScripts;
        const char* stored;
    } cases[] = {
        {true, true, true, "STR:Sword,ID:1001"},
        {true, false, true, ""}, // a miss is told too, with the empty name
        {false, true, true, "78"},
        {false, false, false, "78"}, // a miss keeps the last name
    };
    for (const auto& c : cases)
    {
        const Platform::Engine::Rect box = c.onRich ? richLinks[0].boxes[0] : urlLinks[0].boxes[0];
        // A miss is aimed 150 to the right of the link's box, near the box's lower edge.
        const Vector2 local = c.onLink ? Centre(box) : Vector2{box.x + box.width + 150, box.y + 2};
        if (c.onRich)
        {
            const auto data = At(*rich->mRichText(), local);
            // The return value says whether the click goes on to the scripts; what was stored is
            // checked apart from it, as a rich text's miss returns true and still overwrites the
            // name.
            EXPECT_EQ(rich->OnPointerClick({}, &data), c.toScripts) << c.stored;
            EXPECT_EQ(Stored(*rich), c.stored);
        }
        else
        {
            const auto data = At(*url->mUrlText(), local);
            EXPECT_EQ(url->OnPointerClick({}, &data), c.toScripts) << c.stored;
            EXPECT_EQ(Stored(*url), c.stored);
        }
    }

    // Without the key row clicks still reach the scripts, and nothing is stored.
    FrameworkGlobalConfigDataPool::Instance().Clear();
    const auto data = At(*rich->mRichText(), Centre(richLinks[0].boxes[0]));
    EXPECT_TRUE(rich->OnPointerClick({}, &data));
    // The last rich click in the table was the miss, which left the empty name. Had this hit on
    // the link been stored, STR:Sword,ID:1001 would be here instead.
    EXPECT_EQ(Stored(*rich), "") << "the earlier name stays";
}

TEST_F(GUITextElementTest, ATextAsksOnlyForAtlasesNotLoadedAndKeepsItsLinkNamesInOrder)
{
    const auto rich = Rich("");
    Show(rich);
    // Atlas 1 is loaded for this element already.
    ElementInside::Resources(*rich).Add(50, 1);
    services.loads.clear();
    // Image 10300 lies in atlas 1 and image 555 in atlas 2, so only 2 is requested. Both kinds of
    // link end up in one list, in the order they stand in the text.
    rich->TextString("#IMAGE10300# #UILINK<STR:a,ID:1># #IMAGE555# #NPCLINK<STR:b,ID:2>#");
    EXPECT_THAT(services.loads, ElementsAre("2"));
    EXPECT_THAT(rich->AtlasNames(), ElementsAre("2"));
    EXPECT_THAT(rich->GetUrlInfo(), ElementsAre("STR:a,ID:1", "STR:b,ID:2"));

    // The same text again changes nothing.
    rich->TextString("#IMAGE10300# #UILINK<STR:a,ID:1># #IMAGE555# #NPCLINK<STR:b,ID:2>#");
    EXPECT_THAT(services.loads, ElementsAre("2"));
    EXPECT_THAT(rich->GetUrlInfo(), ElementsAre("STR:a,ID:1", "STR:b,ID:2"));

    // A sprite of no height stays text and asks for nothing.
    rich->TextString("#IMAGE777#");
    // The loads have been collected since the clear above, so the single 2 is still the request of
    // the first text.
    EXPECT_THAT(services.loads, ElementsAre("2"));
    EXPECT_EQ(rich->mRichText()->Model().GetOutputTextValue(), "#IMAGE777#");
    EXPECT_TRUE(rich->GetUrlInfo().empty());
}

TEST_F(GUITextElementTest, AnAtlasThatArrivesForATextNoLongerShownIsGivenBack)
{
    const auto rich = Rich("");
    Show(rich);
    rich->TextString("#IMAGE555#");
    ASSERT_THAT(rich->AtlasNames(), ElementsAre("2"));
    // The text changes while atlas 2 is still on its way, so the element no longer wants it when
    // the picture arrives on the next line.
    rich->TextString("plain now");
    // The late picture is unloaded at once under its own id, 77, and never becomes the graphic's
    // texture.
    rich->OnResoure("2", Picture(77));
    EXPECT_THAT(services.unloads, ElementsAre(77));
    EXPECT_TRUE(rich->AtlasNames().empty());
    SpriteGraphic* graphic = rich->mRichText()->FindSpriteGraphic(2);
    ASSERT_NE(graphic, nullptr) << "an atlas once used keeps its graphic";
    EXPECT_EQ(graphic->Texture(), nullptr);

    // Not a resource of this element's atlases: ignored.
    rich->OnResoure("abc", Picture(78));
    rich->OnResoure("3", Picture(79));
    EXPECT_THAT(services.unloads, ElementsAre(77));

    // Shown again: asked for again.
    services.loads.clear();
    // The first picture was given back, so the element can't count atlas 2 as loaded and has to
    // request it anew.
    rich->TextString("#IMAGE555#");
    EXPECT_THAT(services.loads, ElementsAre("2"));
}

TEST_F(GUITextElementTest, AnInlineImageIsDrawnByItsAtlasGraphicAtTheSizeOfItsSprite)
{
    const auto rich = Rich("ab#IMAGE555#cd");
    Show(rich);
    // These steps build the text without its picture: the atlas graphic already exists as a child
    // named after the atlas, but its mesh stays empty.
    Step(3);
    SpriteGraphic* graphic = rich->mRichText()->FindSpriteGraphic(2);
    ASSERT_NE(graphic, nullptr);
    EXPECT_TRUE(graphic->Mesh().empty()) << "nothing drawn before the picture arrives";
    EXPECT_EQ(graphic->GetSceneObject().Parent(), &rich->mRichText()->GetSceneObject());
    EXPECT_EQ(graphic->GetSceneObject().Name(), "2");

    rich->OnResoure("2", Picture(60));
    Step(2);
    ASSERT_EQ(graphic->Mesh().size(), 4u);
    const auto& quad = graphic->Mesh();
    // Lower-left, lower-right, upper-right, upper-left, 40 by 20 as the sprite.
    EXPECT_FLOAT_EQ(quad[1].position.x - quad[0].position.x, 40.0f);
    EXPECT_FLOAT_EQ(quad[2].position.y - quad[1].position.y, 20.0f);
    // Vertex 2 is the upper-right corner, so the sprite's right edge lies at 0.4 of the texture's
    // width.
    EXPECT_FLOAT_EQ(quad[2].uv0.x, 0.4f);
    // The characters after the image start after its room.
    const auto& chars = rich->mRichText()->Mesh();
    // The four letters a, b, c and d give 4 vertices each, 16 in all. The image adds none here,
    // since its quad belongs to the atlas graphic.
    ASSERT_EQ(chars.size(), 4u * 4u);
    // c is the third letter, so its vertices start at 2 * 4 = 8.
    EXPECT_FLOAT_EQ(chars[8].position.x, quad[1].position.x) << "c follows the image";
    EXPECT_EQ(rich->PreferredWidth(), 4 * 10 + 40 + 1);

    // A pivot given to the text itself reaches its image graphic at the next build.
    rich->mRichText()->GetRectTransform().SetPivot({1.0f, 0.0f});
    // The pivot was set on the component's own transform and not through the element, so the build
    // that passes it on is requested here.
    rich->mRichText()->SetVerticesDirty();
    Step(2);
    EXPECT_EQ(graphic->GetRectTransform().Pivot(), (Vector2{1.0f, 0.0f}));

    services.unloads.clear();
    rich->Destroy();
    EXPECT_THAT(services.unloads, ElementsAre(60, 1)) << "the picture, then the font";
}

TEST_F(GUITextElementTest, AFaceMovesThroughItsFramesInItsAtlasGraphic)
{
    // The animation is set before the element is created, so the face's text is read with four
    // frames already in place.
    sprites.animation = RichTextSprites::Animation{4, 100, 0};
    const auto rich = Rich("#FACE<X:1,Y:10300>#");
    Show(rich);
    rich->OnResoure("1", Picture(61));
    Step(3);
    SpriteGraphic* graphic = rich->mRichText()->FindSpriteGraphic(1);
    ASSERT_NE(graphic, nullptr);
    ASSERT_EQ(graphic->Mesh().size(), 4u);
    EXPECT_FLOAT_EQ(graphic->Mesh()[0].uv0.x, 0.0f);
    std::vector<float> shown{0.0f};
    // Only changes of the left texture edge are recorded, so a frame that stays for several steps
    // counts once and the exact timing doesn't matter. The limit of 40 steps ends the loop if the
    // animation stands still.
    for (int step = 0; step < 40 && shown.size() < 5; ++step)
    {
        Step();
        ASSERT_EQ(graphic->Mesh().size(), 4u);
        if (graphic->Mesh()[0].uv0.x != shown.back())
        {
            shown.push_back(graphic->Mesh()[0].uv0.x);
        }
    }
    // Four frames lie 0.2 apart in the texture; the fifth value is 0 again because the animation
    // starts over after the last frame.
    EXPECT_THAT(shown, ElementsAre(0.0f, 0.2f, 0.4f, 0.6f, 0.0f));
}

TEST_F(GUITextElementTest, TheUnderlineChildFollowsTheSwitchAndThePivot)
{
    const auto rich = Rich("#ITEMLINK<STR:Sword,ID:1001>#");
    Show(rich);
    Step(3);
    UnderLineGraphic* underline = rich->mRichText()->Underline();
    ASSERT_NE(underline, nullptr);
    EXPECT_EQ(underline->GetSceneObject().Name(), "Image");
    EXPECT_FALSE(underline->RaycastTarget());
    EXPECT_TRUE(underline->Enabled());
    EXPECT_EQ(underline->Mesh().size(), 4u) << "one span under the link";
    // The switch takes effect in the call itself: the graphic is disabled before any further step.
    rich->ShowUnderline(false);
    EXPECT_FALSE(underline->Enabled());

    rich->Pivot(UIAroundPivot::Center);
    EXPECT_EQ(underline->GetRectTransform().Pivot(), (Vector2{0.5f, 0.5f}));

    const auto url = Url("#UILINK<STR:abc,PARAM:1># x");
    Show(url);
    url->Pivot(UIAroundPivot::BottomRight);
    // On a link text the pivot is passed on to the underline's own element. Bottom right is x 1
    // and y 0, as y counts from the bottom.
    EXPECT_EQ(url->UnderLine()->Go()->GetRectTransform()->Pivot(), (Vector2{1.0f, 0.0f}));
    Step(3);
    UnderLineGraphic* urlLine = url->mUrlText()->Underline();
    ASSERT_NE(urlLine, nullptr);
    EXPECT_EQ(urlLine->Mesh().size(), 4u);
}

TEST_F(GUITextElementTest, ScriptSettingsReachTheTextAndItsLinks)
{
    const auto rich = Rich("");
    Show(rich);
    // Sprite 555 is 40 by 20. Capped to a height of 10 it keeps the ratio 40 / 20 = 2, which the
    // quad tag carries as its width.
    rich->SpriteMaxHeight(10);
    EXPECT_EQ(rich->SpriteMaxHeight(), 10);
    rich->TextString("#IMAGE555##UILINK<STR:ab,ID:1>#");
    EXPECT_EQ(rich->mRichText()->Model().GetOutputTextValue(),
              "<quad size=10 width=2 height=1/><color='#19C800'>ab</color>")
        << "the image height is capped, its width ratio kept";

    rich->LinkColor(Platform::Engine::Color(1, 0, 0, 1));
    rich->TextString("#UILINK<STR:ab,ID:1>#");
    EXPECT_EQ(rich->mRichText()->Model().GetOutputTextValue(), "<color='#FF0000'>ab</color>");

    // Only the first of these three calls may take effect. If the bad index or the value 300 were
    // accepted, the colour checked below could differ from 1, 2, 3.
    rich->SetUrlColor(0, 1, 2, 3, 255);
    rich->SetUrlColor(5, 1, 2, 3, 255);   // no such link
    rich->SetUrlColor(0, 1, 2, 300, 255); // not a colour
    Step(3);
    const auto& mesh = rich->mRichText()->Mesh();
    // The characters of the colour tag take up vertices in the mesh too. The tag is 17 characters
    // long, so the letter a starts at vertex 17 * 4 = 68.
    const std::size_t a = std::string("<color='#FF0000'>").size() * 4;
    ASSERT_GT(mesh.size(), a);
    EXPECT_EQ(mesh[a].color, (Platform::Engine::Color32{1, 2, 3, 255}));
    EXPECT_THAT(rich->GetUrlInfo(), ElementsAre("STR:ab,ID:1"));
}

} // namespace
} // namespace CorvaTest
