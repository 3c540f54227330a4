/*
 * Checks that elements asking for the same sprite share it and its atlas bundle, and that the
 * bundle is let go after the last hold ends. The fixture describes one atlas in the shared table,
 * puts a matching bundle on disk and has the manager reread its data; the test then loads and
 * releases through two elements.
 */
#include "framework/gui/GUISpriteManager.h"
#include "tests/framework/gui/SpriteTestSupport.h"
#include "tests/framework/resource/ResourceTestSupport.h"

#include <gtest/gtest.h>

using namespace CorvaFramework;

namespace
{

// The sprite tables over the real resource and bundle modules, with an atlas bundle on disk.
class GUISpriteManagerResourcesTest : public ResourceTest::ResourceFixture
{
protected:
    void SetUp() override
    {
        ResourceTest::ResourceFixture::SetUp();
        GUIAtlasDataPool::Instance().Clear();
        auto row = std::make_shared<GUIAtlas>();
        // The same key ties together the table row, its sprites and the bundle, so the three must
        // agree.
        row->Key = 180001;
        row->W = 128;
        row->H = 64;
        for (const char* name : {"icon", "frame"})
        {
            SpriteData data;
            data.atlasKey = 180001;
            data.name = name;
            data.rect = Platform::Engine::Rect(0, 0, 32, 32);
            row->Sprites.push_back(data);
        }
        GUIAtlasDataPool::Instance().Add(180001, row);
        AddBundle(180001, "UI/Atlas/Icons", "Assets/ArtResource/UIAtlas/icons.png",
                  {{"sprite", "icon", "i"}, {"sprite", "frame", "f"}});
        // The manager is reloaded last, once the row it reads is in the pool.
        sprites.ReLoadDataPool();
    }
    void TearDown() override
    {
        GUIAtlasDataPool::Instance().Clear();
        ResourceTest::ResourceFixture::TearDown();
    }

    GUISpriteManager& sprites = GUISpriteManager::Instance();
};

TEST_F(GUISpriteManagerResourcesTest, AnAtlasBundleServesTwoElementsAndGoesBackWithTheirLastHold)
{
    auto first = std::make_shared<CorvaTest::FakeElement>();
    auto second = std::make_shared<CorvaTest::FakeElement>();
    ASSERT_TRUE(sprites.LoadSprite("icon", first));
    ASSERT_TRUE(sprites.LoadSprite("icon", second));
    // Answers come over later steps, so both are awaited before any count is checked.
    ASSERT_TRUE(StepUntil([&] { return first->answers.size() == 1 && second->answers.size() == 1; }));
    ASSERT_NE(first->answers[0].sprite, nullptr);
    EXPECT_EQ(first->answers[0].sprite, second->answers[0].sprite);
    EXPECT_EQ(first->answers[0].sprite->GetRect().width, 32);
    EXPECT_EQ(sprites.Sprites().at("icon")->RefCount(), 2);
    EXPECT_EQ(sprites.AtlaRefs().at(180001), 2U);
    EXPECT_TRUE(resources->IsBundleUse(180001)) << "the atlas entry is booked while shown";

    first->Release();
    EXPECT_TRUE(resources->IsBundleUse(180001));
    second->Release();
    EXPECT_TRUE(sprites.Sprites().empty());
    EXPECT_TRUE(sprites.AtlaRefs().empty());
    // Both counts are empty as soon as the second element releases, but the bundle's use is
    // checked only after a step.
    Step();
    EXPECT_FALSE(resources->IsBundleUse(180001)) << "nothing holds the atlas any more";
}

} // namespace
