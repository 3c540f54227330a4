/*
 * Plays texture animations against a small atlas table and reads the visible frame back from the
 * image's texture rectangle. The fixture registers atlas 5001, Setting adds the row that gives a
 * cycle its length and period, Animation creates the element, and Play picks up both tables, so
 * row and atlas have to be registered before Play. Frame then moves the engine by one frame and
 * updates the element, and Run collects the frames that become visible. Settings rows and the
 * random source are static state that outlives a single test.
 */
#include "framework/gui/controls/GUISpriteFrame.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Texture2D.h"
#include "tables/settings_game.h"
#include "tests/fixtures/ImageFiles.h"
#include "tests/framework/gui/controls/SpriteControlTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace CorvaFramework;
using Platform::Engine::Rect;

namespace
{

constexpr int32_t AtlasKey = 5001;
const std::string AtlasName = std::to_string(AtlasKey);

class GUISpriteFrameTest : public CorvaTest::SpriteControlTest
{
protected:
    void SetUp() override
    {
        SpriteControlTest::SetUp();
        // A row left under the same key would let Play start in a test that expects it to refuse
        // for want of a row.
        SpriteAnimSettingDataPool::Instance().ClearExtData();
        // The first sprite is 12345 (base 12300); frame i sits at x = 20 i and is 10 + i wide.
        std::vector<SpriteData> sprites{CorvaTest::SpriteEntry("12345", Rect(200, 0, 50, 50))};
        // Steps of 20 against widths of 10 to 15 keep the frames apart, so x alone identifies a
        // frame and the width confirms it.
        for (int i = 0; i <= 5; ++i)
        {
            sprites.push_back(
                CorvaTest::SpriteEntry(std::to_string(12300 + i), Rect(20.0f * i, 64, 10.0f + i, 8.5f)));
        }
        AddAtlas(AtlasKey, sprites, 256, 128);
    }
    void TearDown() override
    {
        // The source may still be a lambda that refers to locals of the finished test, so it has
        // to go before another animation asks for a random start.
        GUISpriteFrame::SetRandomSource(nullptr);
        SpriteAnimSettingDataPool::Instance().ClearExtData();
        SpriteControlTest::TearDown();
    }

    // Calling this again with the same key is expected to replace the row: the table-driven test
    // reuses AtlasName for each case and reads the new values after Play. FrameNum is the last
    // index of the cycle, not the number of frames.
    static void Setting(const std::string& key, int32_t frameNum, int32_t elipse, int32_t useRand = 0)
    {
        auto row = std::make_shared<SpriteAnimSetting>();
        row->ID = key;
        row->FrameNum = frameNum;
        row->Elipse = elipse;
        row->UseRand = useRand;
        SpriteAnimSettingDataPool::Instance().AddExtData(key, row);
    }
    static std::shared_ptr<GUISpriteFrame> Animation(const std::string& texture = AtlasName, int32_t w = 30,
                                                     int32_t h = 30)
    {
        return GUISpriteFrame::CreateSpriteFrame("anim", texture, 0, 0, nullptr, false, w, h);
    }
    // The frame shown, read back from the texture rectangle: 12300 + i for frame i; none at the start.
    static std::optional<int> Shown(const GUISpriteFrame& animation)
    {
        const Rect uv = animation.RawImg()->UvRect();
        // The full 1 x 1 rectangle means that no frame has been set. No sprite of the 256 x 128
        // atlas covers all of it, so the two cannot be confused.
        if (uv.width == 1.0f && uv.height == 1.0f)
        {
            return std::nullopt;
        }
        // Turns uv.x back into the frame index, with 0.5 added so that truncation rounds: frame 3
        // has x = 60 and uv.x = 0.234375, which gives 3.5 and so 12303. Sprite 12345 at x = 200
        // would read as 12310, so it has to be told by its width.
        return 12300 + static_cast<int>(uv.x * 256.0f / 20.0f + 0.5f);
    }
    // One engine frame, then the element's per-frame update as the GUI module runs it.
    void Frame(GUISpriteFrame& animation)
    {
        Step();
        animation.Update();
    }
    // The frames shown as they change, over `frames` updates.
    std::vector<int> Run(GUISpriteFrame& animation, int frames)
    {
        std::vector<int> shown;
        std::optional<int> last = Shown(animation);
        for (int i = 0; i < frames; ++i)
        {
            Frame(animation);
            const std::optional<int> now = Shown(animation);
            // Only changes count. A step that shows the same frame again leaves no entry, so a
            // one-frame cycle cannot be followed with Run.
            if (now && now != last)
            {
                shown.push_back(*now);
            }
            last = now;
        }
        return shown;
    }
};

TEST_F(GUISpriteFrameTest, TheCycleRunsFromFrameZeroToFrameNumInclusive)
{
    Setting(AtlasName, 4, 100);
    const auto animation = Animation();
    animation->Play();
    ASSERT_TRUE(animation->isPlay);
    // Sprite 12345 comes first in the atlas and yields base 12300, its number with the last two
    // digits set to zero; frame i is then looked up as 12300 + i.
    EXPECT_EQ(animation->Frame().baseName, 12300u);
    EXPECT_EQ(Shown(*animation), std::nullopt) << "Play shows nothing itself";

    // 100 ms at 1/32 s a frame: a step every fourth update, the overshoot dropped.
    for (int i = 0; i < 3; ++i)
    {
        Frame(*animation);
    }
    // Three updates make 93.75 ms, still short of 100; the fourth makes 125 ms and steps.
    EXPECT_EQ(Shown(*animation), std::nullopt);
    Frame(*animation);
    EXPECT_EQ(Shown(*animation), 12301);
    // Twenty updates give five steps of four updates each. If the 25 ms of overshoot were carried
    // over, a sixth step would fit in.
    EXPECT_EQ(Run(*animation, 20), (std::vector<int>{12302, 12303, 12304, 12300, 12301}));
}

TEST_F(GUISpriteFrameTest, AZeroPeriodStepsOnEveryUpdate)
{
    Setting(AtlasName, 2, 0);
    const auto animation = Animation();
    animation->Play();
    // Play starts at index 0 without showing it and a step advances before it shows, so 12301
    // comes first and 12300 appears only after the wrap.
    EXPECT_EQ(Run(*animation, 4), (std::vector<int>{12301, 12302, 12300, 12301}));
}

TEST_F(GUISpriteFrameTest, EverySettingsRowPlaysItsCycleAsWritten)
{
    struct Case
    {
        const char* what;
        int32_t frameNum;
        int32_t elipse;
        int32_t useRand;
        int32_t drawn; // what the random source answers
        int32_t curIndex;
        // Whether the source is asked at all: it takes useRand and a frameNum above 0.
        bool drawsAStart;
    };
    // A drawn start is held within 0 to frameNum - 1: with a frameNum of 4, 7 becomes 3 and -5
    // becomes 0, while 180 of 250 stays.
    const Case cases[] = {
        {"four frames", 4, 100, 0, 0, 0, false},
        {"a one-frame cycle", 0, 100, 0, 0, 0, false},
        {"a one-frame cycle, random start", 0, 100, 1, 5, 0, false},
        {"negative frames, random start", -3, 100, 1, 5, 0, false},
        {"negative period", 4, -1, 0, 0, 0, false},
        {"last whole hundred", 99, 50, 0, 0, 0, false},
        {"one hundred", 100, 50, 0, 0, 0, false},
        {"far past a hundred", 250, 50, 1, 180, 180, true},
        {"random start", 4, 100, 1, 2, 2, true},
        {"random start beyond the frames", 4, 100, 1, 7, 3, true},
        {"random start below zero", 4, 100, 1, -5, 0, true},
        {"one frame, random start", 1, 100, 1, 0, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        logs.Clear();
        Setting(AtlasName, c.frameNum, c.elipse, c.useRand);
        int32_t asked = -1;
        // Installed anew in each turn because the lambda refers to this turn's c and asked.
        GUISpriteFrame::SetRandomSource(
            [&c, &asked](int32_t count)
            {
                asked = count;
                return c.drawn;
            });
        const auto animation = Animation();
        animation->Play();
        EXPECT_TRUE(animation->isPlay);
        EXPECT_TRUE(logs.Errors().empty());
        EXPECT_EQ(animation->Frame().minIndex, 0);
        EXPECT_EQ(animation->Frame().maxIndex, c.frameNum);
        EXPECT_EQ(animation->Frame().curIndex, c.curIndex);
        EXPECT_EQ(animation->Frame().elipse, c.elipse);
        EXPECT_EQ(asked, c.drawsAStart ? c.frameNum : -1) << "drawn from [0, frames)";
        animation->Destroy();
    }
}

TEST_F(GUISpriteFrameTest, AOneFrameCycleShowsFrameZeroOnEveryStep)
{
    // Index 1 lies past the last index for 0 as for -3, so each step comes back to frame 0.
    for (const int32_t frameNum : {0, -3})
    {
        SCOPED_TRACE(frameNum);
        Setting(AtlasName, frameNum, 0);
        const auto animation = Animation();
        animation->Play();
        Frame(*animation);
        EXPECT_EQ(Shown(*animation), 12300) << "the frame, not the whole atlas";
        EXPECT_EQ(animation->Width(), 10);
        for (int i = 0; i < 3; ++i)
        {
            Frame(*animation);
            EXPECT_EQ(animation->Frame().curIndex, 0);
            EXPECT_EQ(Shown(*animation), 12300);
        }
        animation->Destroy();
    }
}

TEST_F(GUISpriteFrameTest, ANegativePeriodStepsOnEveryUpdate)
{
    Setting(AtlasName, 2, -50);
    const auto animation = Animation();
    animation->Play();
    EXPECT_EQ(Run(*animation, 4), (std::vector<int>{12301, 12302, 12300, 12301}));
}

TEST_F(GUISpriteFrameTest, ACycleLongerThanAHundredKeepsItsLengthAndItsMissingFramesShowNothingNew)
{
    Setting(AtlasName, 120, 0);
    const auto animation = Animation();
    animation->Play();
    for (int step = 1; step <= 5; ++step)
    {
        Frame(*animation);
    }
    EXPECT_EQ(Shown(*animation), 12305);
    // Indexes 6 to 120 name 12306 to 12420: only 12345 is in the atlas, the others keep what is shown.
    for (int step = 6; step <= 120; ++step)
    {
        Frame(*animation);
        EXPECT_EQ(animation->Frame().curIndex, step);
        // 12344 is the last missing name before 12345. From step 45 on, uv.x belongs to sprite
        // 12345, so the width is checked instead of Shown.
        if (step == 44)
        {
            EXPECT_EQ(Shown(*animation), 12305);
        }
    }
    EXPECT_EQ(animation->Width(), 50) << "12345 was the last frame found";
    Frame(*animation);
    EXPECT_EQ(animation->Frame().curIndex, 0) << "121 steps make the cycle";
    EXPECT_EQ(Shown(*animation), 12300);
}

TEST_F(GUISpriteFrameTest, ACycleAsLongAsTheIntegerRangeWrapsToItsFirstIndex)
{
    constexpr int32_t last = std::numeric_limits<int32_t>::max();
    Setting(AtlasName, last, 0, 1);
    GUISpriteFrame::SetRandomSource([](int32_t count) { return count - 1; });
    const auto animation = Animation();
    animation->Play();
    EXPECT_EQ(animation->Frame().curIndex, last - 1);
    Frame(*animation);
    EXPECT_EQ(animation->Frame().curIndex, last);
    // Adding 1 to the largest int32_t would overflow, which is undefined for signed integers; the
    // step has to notice the last index without computing the one after it in that type.
    Frame(*animation);
    EXPECT_EQ(animation->Frame().curIndex, 0);
    EXPECT_EQ(Shown(*animation), 12300);
}

TEST_F(GUISpriteFrameTest, PlayNeedsASettingsRowAnAtlasRowAndANumberedFirstSprite)
{
    Setting("77", 4, 100);
    AddAtlas(77, {CorvaTest::SpriteEntry("walk", Rect(0, 0, 8, 8))});
    AddAtlas(78, {});
    Setting("78", 4, 100);
    AddAtlas(79, {CorvaTest::SpriteEntry("-12300", Rect(0, 0, 8, 8))});
    Setting("79", 4, 100);
    Setting("80", 4, 100);
    // Why each one refuses: 5001 has an atlas but no row, the first sprite of 77 is no number, 78
    // has no sprites, the one in 79 is negative, 80 has a row but no atlas, and x has neither.
    for (const std::string& texture : {AtlasName, std::string("77"), std::string("78"), std::string("79"),
                                       std::string("80"), std::string("x")})
    {
        SCOPED_TRACE(texture);
        const auto animation = Animation(texture);
        animation->Play();
        EXPECT_FALSE(animation->isPlay);
        Frame(*animation);
        EXPECT_EQ(Shown(*animation), std::nullopt);
        animation->Destroy();
    }
}

TEST_F(GUISpriteFrameTest, SetFrameIdShowsOneFrameAndAnUnknownOneChangesNothing)
{
    Setting(AtlasName, 4, 0);
    const auto animation = Animation();
    animation->SetFrameId(uint64_t{12302});
    EXPECT_EQ(Shown(*animation), 12302);
    EXPECT_EQ(animation->Width(), 12);
    EXPECT_EQ(animation->Height(), 8) << "the rectangle's size truncated";
    const Rect uv = animation->RawImg()->UvRect();
    EXPECT_FLOAT_EQ(uv.x, 40.0f / 256.0f);
    EXPECT_FLOAT_EQ(uv.y, 64.0f / 128.0f);
    EXPECT_FLOAT_EQ(uv.width, 12.0f / 256.0f);
    // The texture rectangle keeps the full 8.5, although the element's height was cut to 8.
    EXPECT_FLOAT_EQ(uv.height, 8.5f / 128.0f);

    animation->SetFrameId("99999");
    EXPECT_EQ(Shown(*animation), 12302);
    EXPECT_EQ(animation->Width(), 12);
    EXPECT_TRUE(logs.Errors().empty());

    // Stopped, it keeps what it was told to show; a new Play starts the cycle again.
    animation->Play();
    Frame(*animation);
    animation->Stop();
    animation->SetFrameId("12304");
    // With a period of 0, five updates would have moved a running animation five frames on.
    Run(*animation, 5);
    EXPECT_EQ(Shown(*animation), 12304);
    animation->Play();
    EXPECT_EQ(animation->Frame().curIndex, 0);
    Frame(*animation);
    EXPECT_EQ(Shown(*animation), 12301);
}

TEST_F(GUISpriteFrameTest, AFrameWhoseSizeIsNoWholeNumberIsLoggedOnceAndNotShown)
{
    AddAtlas(66,
             {CorvaTest::SpriteEntry("6600", Rect(0, 0, 10, 10)),
              CorvaTest::SpriteEntry("6601", Rect(0, 0, std::numeric_limits<float>::quiet_NaN(), 10)),
              CorvaTest::SpriteEntry("6602", Rect(0, 0, 10, 3.0e10f))},
             64, 64);
    const auto animation = Animation("66");
    animation->SetFrameId("6600");
    const Rect shown = animation->RawImg()->UvRect();
    // NaN has no integer value and 3.0e10 lies beyond the int32_t limit of about 2.1e9, so neither
    // can become an element size. The single log line covers both sprites, not one for each.
    for (const char* bad : {"6601", "6602", "6601"})
    {
        SCOPED_TRACE(bad);
        animation->SetFrameId(bad);
        EXPECT_EQ(animation->Width(), 10);
        EXPECT_EQ(animation->Height(), 10);
        EXPECT_EQ(animation->RawImg()->UvRect(), shown);
    }
    // A table row refused on every step of an animation: one line, not one a frame.
    EXPECT_EQ(logs.Errors().size(), 1u);
}

TEST_F(GUISpriteFrameTest, AnAtlasWithoutASizeStillMovesTheTextureRectangle)
{
    AddAtlas(67, {CorvaTest::SpriteEntry("6700", Rect(4, 0, 10, 6))}, 0, 0);
    const auto animation = Animation("67", 30, 30);
    animation->SetFrameId("6700");
    EXPECT_EQ(animation->Width(), 10);
    EXPECT_EQ(animation->Height(), 6);
    const Rect uv = animation->RawImg()->UvRect();
    // Float division by the missing size follows IEEE rules: 4 / 0 and 10 / 0 are infinite, 0 / 0
    // is NaN. The element's size comes from the sprite and is not affected.
    EXPECT_TRUE(std::isinf(uv.x) && uv.x > 0);
    EXPECT_TRUE(std::isnan(uv.y)) << "0 / 0";
    EXPECT_TRUE(std::isinf(uv.width) && std::isinf(uv.height));
    EXPECT_TRUE(logs.Errors().empty());
}

TEST_F(GUISpriteFrameTest, CreationTakesTheAtlasSizeAndShowsTheAtlasTextureWhenItArrives)
{
    const auto sized = Animation(AtlasName, 0, 0);
    EXPECT_EQ(sized->Width(), 256);
    EXPECT_EQ(sized->Height(), 128);
    const auto unknown = Animation("4242", 0, 0);
    EXPECT_EQ(unknown->Width(), 0);

    // From the textures the GUI keeps: shown at once.
    auto texture = std::make_shared<Platform::Engine::Texture2D>(
        256, 128, Platform::Engine::TextureFormat::RGBA32, false);
    GUISpriteManager::Instance().TexDic()[AtlasKey] = texture;
    const auto kept = Animation();
    EXPECT_EQ(kept->RawImg()->Texture(), texture);
    EXPECT_TRUE(kept->IsInitialize());
    // Without this the next element would find its texture here and be ready at once.
    GUISpriteManager::Instance().TexDic().clear();

    // Through the resource layer: hidden until the texture comes.
    const auto loaded = Animation();
    EXPECT_FALSE(loaded->IsInitialize());
    ASSERT_FALSE(resources.requests.empty());
    EXPECT_EQ(resources.requests.back().key, AtlasKey);
    const auto png = std::make_shared<Platform::Engine::BundleAsset>(
        "atlas", Platform::Engine::AssetKind::Texture,
        std::make_shared<const std::vector<uint8_t>>(CorvaTest::PngFile(16, 8, {0, 0, 255, 255})));
    loaded->OnResoure(AtlasName, png);
    ASSERT_NE(loaded->RawImg()->Texture(), nullptr);
    EXPECT_EQ(loaded->RawImg()->Texture()->Width(), 16);
    EXPECT_TRUE(loaded->IsInitialize());

    // A broken image (its signature, then garbage) shows nothing; the element is not ready.
    const auto broken = Animation();
    const auto junk = std::make_shared<Platform::Engine::BundleAsset>(
        "atlas", Platform::Engine::AssetKind::Texture,
        std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{0x89, 'P', 'N', 'G', 1, 2, 3}));
    broken->OnResoure(AtlasName, junk);
    EXPECT_EQ(broken->RawImg()->Texture(), nullptr);
    EXPECT_FALSE(broken->IsInitialize());
}

TEST_F(GUISpriteFrameTest, DestructionStopsTheAnimationAndLogsTheEmptyName)
{
    Setting(AtlasName, 4, 0);
    const auto animation = Animation();
    animation->Play();
    animation->Destroy();
    EXPECT_FALSE(animation->isPlay);
    EXPECT_EQ(animation->TextureName(), "");
    // Destruction empties the texture name, and an empty name is logged, so this line is expected
    // here.
    EXPECT_TRUE(logs.Contains("texture name is Null or Empty"));
}

} // namespace
