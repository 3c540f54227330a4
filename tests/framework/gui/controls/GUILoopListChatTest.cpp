/*
 * Checks a chat line cell that is a picture and a loop list cell at once, using a table with a
 * single sprite and loads that the tests complete by hand. Cells are built through one helper and
 * then read both through their own accessors and through the engine components on their main
 * object, so the two views must agree. Sizes pass from the table or the layout element into whole
 * numbers by truncation.
 */
#include "framework/gui/controls/GUILoopListChat.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/LayoutGroup.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "tests/framework/gui/controls/SpriteControlTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace CorvaFramework;
using Platform::Engine::Rect;

namespace
{

class GUILoopListChatTest : public CorvaTest::SpriteControlTest
{
protected:
    void SetUp() override
    {
        SpriteControlTest::SetUp();
        // The fractions show how sizes become whole numbers: 120.5 by 33.4 must read 120 by 33,
        // where rounding up would give 121.
        AddAtlas(1800, {CorvaTest::SpriteEntry("bubble", Rect(0, 0, 120.5f, 33.4f))});
    }
    static std::shared_ptr<GUILoopListChat> Cell(const std::string& sprite, int32_t w = 0, int32_t h = 0)
    {
        return GUILoopListChat::CreateLoopListChat("line", sprite, 0, 0, nullptr, w, h, false, true);
    }
};

TEST_F(GUILoopListChatTest, ZeroSizeTakesTheSpriteTableSizeAndAnUnknownNameStaysEmpty)
{
    struct Case
    {
        std::string sprite;
        int32_t w, h;
    };
    for (const Case& c : {Case{"bubble", 120, 33}, Case{"missing", 0, 0}})
    {
        SCOPED_TRACE(c.sprite);
        const auto cell = Cell(c.sprite);
        EXPECT_EQ(cell->Width(), c.w);
        EXPECT_EQ(cell->Height(), c.h);
    }
    EXPECT_EQ(Cell("bubble", 10, 0)->Width(), 10) << "a size of its own stays";
}

TEST_F(GUILoopListChatTest, CreationLeavesAnInteractablePictureWithALayoutElementAndAsksForTheGreyMaterial)
{
    const auto cell = Cell("bubble");
    auto* main = cell->MainGo()->Go();
    EXPECT_EQ(main->Name(), "line");
    ASSERT_NE(main->GetComponent<Platform::Engine::Image>(), nullptr);
    ASSERT_EQ(cell->mLayoutElement(), main->GetComponent<Platform::Engine::LayoutElement>());
    ASSERT_NE(cell->mLayoutElement(), nullptr);
    EXPECT_TRUE(cell->Interactable());
    EXPECT_FALSE(cell->ImageGray());
    EXPECT_EQ(cell->ImageType(), SpriteType::Simple);
    EXPECT_FALSE(cell->IsRaycastTarget());
    EXPECT_TRUE(cell->Auto_Depth_Order());
    EXPECT_EQ(cell->SpriteName(), "bubble");
    // Request 0 is the atlas of the bubble; request 1, the grey material, is made at creation
    // although the picture is not grey yet.
    ASSERT_EQ(resources.requests.size(), 2u);
    EXPECT_EQ(resources.requests[1].key, static_cast<int32_t>(GrayMatKey));
    EXPECT_NE(dynamic_cast<GUILoopListChild*>(cell.get()), nullptr) << "a line list takes it as a cell";
}

TEST_F(GUILoopListChatTest, PreferredSizesReadTruncatedAndWithoutALayoutElementReadZero)
{
    const auto cell = Cell("bubble");
    cell->PreferredHeight(57);
    EXPECT_EQ(cell->PreferredHeight(), 57);
    EXPECT_FLOAT_EQ(cell->mLayoutElement()->PreferredHeight(), 57.0f);
    // Written straight to the component to get past the whole-number setter: 57.9 reads back as
    // 57.
    cell->mLayoutElement()->SetPreferredHeight(57.9f);
    EXPECT_EQ(cell->PreferredHeight(), 57);
    cell->mLayoutElement()->SetPreferredWidth(-3.7f);
    EXPECT_EQ(cell->PreferredWidth(), -3) << "toward zero";
    cell->PreferredWidth(300);
    EXPECT_EQ(cell->PreferredWidth(), 300);
    cell->Index(12);
    EXPECT_EQ(cell->Index(), 12);

    // The component goes at once, so the accessors right after it already meet a missing layout
    // element; the setter must then do nothing.
    Platform::Engine::Object::DestroyImmediate(cell->mLayoutElement());
    EXPECT_EQ(cell->mLayoutElement(), nullptr);
    cell->PreferredHeight(80);
    EXPECT_EQ(cell->PreferredHeight(), 0);
    EXPECT_EQ(cell->PreferredWidth(), 0);
}

TEST_F(GUILoopListChatTest, DestroyingClearsThePictureAndItsName)
{
    const auto cell = Cell("bubble");
    resources.Complete(0, {"bubble"});
    ASSERT_NE(cell->Img()->GetSprite(), nullptr);
    // The cell holds the sprite once from the completed load until Destroy, which drops the count
    // to 0.
    EXPECT_EQ(Holds("bubble"), 1);
    cell->Destroy();
    EXPECT_EQ(cell->SpriteName(), "");
    EXPECT_EQ(Holds("bubble"), 0) << "the sprite was given back";
}

} // namespace
