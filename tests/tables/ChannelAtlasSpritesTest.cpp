// The sprite arrays of the GUI atlas and channel atlas rows, loaded from the sample content's table
// files: a channel row that takes an atlas row's columns holds the very same array, while an atlas row
// made from a channel row gets its own copies; a file read or an assignment gives a row a new array.
#include <filesystem>
#include <string>

#include "tables/presentation.h"
#include "tables/settings_framework.h"
#include "tests/tables/TablesTest.h"

namespace TablesTest
{
namespace
{

using CorvaFramework::SpriteData;

class ChannelAtlasSpritesTest : public TablesTest
{
protected:
    ~ChannelAtlasSpritesTest() override
    {
        GUIAtlasDataPool::Instance().Clear();
        ChannelDefAtlasDataPool::Instance().Clear();
    }
    static std::string Content(const char* path)
    {
        return (std::filesystem::path(CORVA_SOURCE_DIR) / "content" / path).string();
    }
};

TEST_F(ChannelAtlasSpritesTest, AChannelRowSharesTheAtlasRowsSpritesAndAnAtlasRowCopiesTheChannelRows)
{
    GUIAtlasDataPool& atlases = GUIAtlasDataPool::Instance();
    ASSERT_TRUE(atlases.FromFile(Content("Config/FrameworkSetting/GUIAtlas.xml"), false).Succeeded());
    const auto atlas = atlases.Get(190051);
    ASSERT_TRUE(atlas);
    ASSERT_GE(atlas->Sprites.size(), 2u);
    const std::string firstName = atlas->Sprites[0].name.value_or("");

    ChannelDefAtlas channel;
    ChannelDefAtlasDataPool::Copy(channel, *atlas);
    EXPECT_EQ(channel.Key, 190051);
    EXPECT_TRUE(channel.Sprites.Shares(atlas->Sprites));
    // A change to a sprite through either row is seen through the other.
    channel.Sprites[0].name = "through the channel";
    EXPECT_EQ(atlas->Sprites[0].name, "through the channel");
    atlas->Sprites[1].rect = Platform::Engine::Rect(1, 2, 3, 4);
    EXPECT_EQ(channel.Sprites[1].rect, Platform::Engine::Rect(1, 2, 3, 4));
    channel.Sprites.push_back(SpriteData{});
    EXPECT_EQ(atlas->Sprites.size(), channel.Sprites.size());

    // Assigning elements gives the channel row an array of its own; the atlas row keeps the old one.
    const size_t held = atlas->Sprites.size();
    channel.Sprites = {SpriteData{}};
    EXPECT_FALSE(channel.Sprites.Shares(atlas->Sprites));
    EXPECT_EQ(atlas->Sprites.size(), held);

    // A channel row read from its file, copied into an atlas row: equal sprites in a separate array.
    ChannelDefAtlasDataPool& channels = ChannelDefAtlasDataPool::Instance();
    ASSERT_TRUE(
        channels.FromFile(Content("Resource/ChannelDefTexture/ChannelDefAtlas.xml"), false).Succeeded());
    const auto loaded = channels.Get(900011);
    ASSERT_TRUE(loaded);
    ASSERT_FALSE(loaded->Sprites.empty());
    GUIAtlas made;
    ChannelDefAtlasDataPool::Copy(made, *loaded);
    EXPECT_EQ(made.Sprites, loaded->Sprites);
    EXPECT_FALSE(made.Sprites.Shares(loaded->Sprites));
    made.Sprites[0].name = "only the atlas";
    EXPECT_NE(loaded->Sprites[0].name, "only the atlas");

    // A reload gives the atlas row a new array: the channel row that shared the old one keeps it.
    ChannelDefAtlas kept;
    ChannelDefAtlasDataPool::Copy(kept, *atlas);
    pugi::xml_document document;
    pugi::xml_node element = document.append_child("content");
    atlas->ToXml(element);
    element.first_child().attribute("name").set_value(firstName.c_str());
    atlas->FromXml(element);
    EXPECT_FALSE(kept.Sprites.Shares(atlas->Sprites));
    EXPECT_EQ(atlas->Sprites[0].name, firstName);
    EXPECT_EQ(kept.Sprites[0].name, "through the channel");
}

} // namespace
} // namespace TablesTest
