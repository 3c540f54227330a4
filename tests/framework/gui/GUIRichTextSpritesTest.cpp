// The rich text's view of the GUI's tables: no sprites without the GUI module, atlas sizes from the
// atlas table, face animations keyed by the atlas key's decimal text.
#include "framework/gui/GUIRichTextSprites.h"
#include "tables/presentation.h"
#include "tables/settings_game.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

using namespace CorvaFramework;

namespace CorvaTest
{
namespace
{

class GUIRichTextSpritesTest : public EngineTest
{
protected:
    void TearDown() override
    {
        GUIAtlasDataPool::Instance().Clear();
        SpriteAnimSettingDataPool::Instance().Clear();
    }
};

TEST_F(GUIRichTextSpritesTest, ReadsTheAtlasAndAnimationTablesAndNoSpritesWithoutTheGUIModule)
{
    auto atlas = std::make_shared<GUIAtlas>();
    atlas->Key = 7;
    atlas->W = 256;
    atlas->H = 128;
    GUIAtlasDataPool::Instance().Add(7, atlas);
    auto anim = std::make_shared<SpriteAnimSetting>();
    anim->ID = "7";
    anim->FrameNum = 4;
    anim->Elipse = 100;
    anim->UseRand = 1;
    SpriteAnimSettingDataPool::Instance().Add("7", anim);

    const GUIRichTextSprites& sprites = GUIRichTextSprites::Shared();
    EXPECT_EQ(sprites.FindSprite("10300"), nullptr) << "no GUI module, no sprite table";
    int32_t w = 0;
    int32_t h = 0;
    ASSERT_TRUE(sprites.FindAtlasSize(7, w, h));
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 128);
    EXPECT_FALSE(sprites.FindAtlasSize(8, w, h));
    const auto found = sprites.FindAnimation(7);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->FrameNum, 4);
    EXPECT_EQ(found->Elipse, 100);
    EXPECT_EQ(found->UseRand, 1);
    EXPECT_FALSE(sprites.FindAnimation(8).has_value());

    // A rich text on these tables keeps its image tags while there is no sprite table.
    RichText text;
    text.SetSpriteSource(&sprites);
    text.SetText("a#IMAGE10300#b");
    EXPECT_EQ(text.GetOutputTextValue(), "a#IMAGE10300#b");
}

} // namespace
} // namespace CorvaTest
