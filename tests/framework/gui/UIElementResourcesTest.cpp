/*
 * Follows sprites, resources and textures from a UIElement's load call to the point where they are
 * given back. A load normally only starts the work: StepUntil drives the modules until the answer
 * reaches a hook, which ResourceElement records. The tests then compare those answers with the
 * element's own hold lists and with the reference counts in GUISpriteManager. The data pools and
 * the sprite manager are singletons shared by all tests, so the fixture fills and empties the
 * pools around each one. The last tests cover user data texts and cached material keys.
 */
#include "framework/gui/GUISpriteManager.h"
#include "framework/gui/UIElement.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Texture2D.h"
#include "platform/runtime/FormatException.h"
#include "tables/settings_framework.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/framework/resource/ResourceTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace CorvaFramework;
using Platform::Engine::AssetKind;
using Platform::Engine::BundleAsset;
using Platform::Engine::Sprite;
using testing::ElementsAre;

namespace
{

// Ties the atlas row, its sprites and its bundle together; all three must carry the same key for a
// sprite name to lead to the bundle.
constexpr int32_t AtlasKey = 180001;
constexpr int32_t TextureKey = 190001;

// Records what the element is answered with.
class ResourceElement : public UIElement
{
public:
    using UIElement::m_ResoureNames;
    using UIElement::m_SpriteLoadErrorNames;
    using UIElement::m_SpriteNames;

    // Also called for a failed load, with a null sprite, so the number of entries counts answers
    // and not successes.
    void OnResoureSprite(const std::string& name, const std::shared_ptr<Sprite>& sprite) override
    {
        sprites.emplace_back(name, sprite);
    }
    void OnResoure(const std::string& key, const EngineAsset& instance) override
    {
        resources.emplace_back(key, instance);
    }
    // Textures kept in the sprite manager arrive through this overload, while assets from a bundle
    // arrive through the EngineAsset one, even when LoadTex asked for them.
    void OnResoure(const std::string& key,
                   const std::shared_ptr<Platform::Engine::Texture2D>& texture) override
    {
        textures.emplace_back(key, texture);
    }

    std::vector<std::pair<std::string, std::shared_ptr<Sprite>>> sprites;
    std::vector<std::pair<std::string, EngineAsset>> resources;
    std::vector<std::pair<std::string, std::shared_ptr<Platform::Engine::Texture2D>>> textures;
};

// Elements over the real sprite tables, resource and bundle modules, with an atlas and a texture bundle
// on disk. The atlas row names a sprite ("ghost") that its bundle does not hold.
class UIElementResourcesTest : public ResourceTest::ResourceFixture
{
protected:
    void SetUp() override
    {
        ResourceTest::ResourceFixture::SetUp();
        // The pool outlives a single test, so rows left by earlier code are dropped before this
        // fixture adds its own.
        GUIAtlasDataPool::Instance().Clear();
        auto row = std::make_shared<GUIAtlas>();
        row->Key = AtlasKey;
        row->W = 64;
        row->H = 64;
        // Both names get a table entry, but only "icon" goes into the bundle below. "ghost"
        // therefore passes the table lookup and fails later, at the bundle.
        for (const char* name : {"icon", "ghost"})
        {
            SpriteData data;
            data.atlasKey = AtlasKey;
            data.name = name;
            data.rect = Platform::Engine::Rect(0, 0, 32, 32);
            row->Sprites.push_back(data);
        }
        GUIAtlasDataPool::Instance().Add(AtlasKey, row);
        AddBundle(AtlasKey, "UI/Atlas/Icons", "Assets/ArtResource/UIAtlas/icons.png",
                  {{"sprite", "icon", "i"}});
        AddBundle(TextureKey, "UI/Texture/Back", "Assets/ArtResource/UITexture/back.png",
                  {{"texture", "back", "pixels"}});
        // Comes after the row has been added, so that the sprite manager reloads from a table that
        // already holds both names.
        sprites.ReLoadDataPool();
    }
    void TearDown() override
    {
        GUIAtlasDataPool::Instance().Clear();
        // Only the material key test adds rows here, but clearing on every teardown keeps them
        // from later tests.
        FrameworkGlobalConfigDataPool::Instance().Clear();
        ResourceTest::ResourceFixture::TearDown();
    }

    // The key doubles as the element's name in log messages, which the leak test relies on when it
    // looks for "at panel".
    static std::shared_ptr<ResourceElement> Make(const std::string& key)
    {
        return UIElement::Create<ResourceElement>(key, nullptr, 0, 0, 0, 0, false);
    }

    // The manager, not to be confused with element->sprites, which is the list of recorded
    // answers.
    GUISpriteManager& sprites = GUISpriteManager::Instance();
    CorvaTest::CDebugCapture logs;
};

TEST_F(UIElementResourcesTest, TwoHoldsOfASpriteGoBackOneByOneAndTheLastWithDestruction)
{
    auto element = Make("icon_holder");
    // Every load counts as a hold of its own, even for the same name: two calls give two answers,
    // two list entries and a reference count of 2.
    ASSERT_TRUE(element->LoadSprite("icon"));
    ASSERT_TRUE(element->LoadSprite("icon"));
    ASSERT_TRUE(StepUntil([&] { return element->sprites.size() == 2; }));
    ASSERT_NE(element->sprites[0].second, nullptr);
    EXPECT_THAT(element->m_SpriteNames, ElementsAre("icon", "icon"));
    EXPECT_EQ(sprites.Sprites().at("icon")->RefCount(), 2);

    // Gives back one hold of the two, so the count goes from 2 to 1 and the sprite stays loaded.
    element->UnLoadSprite("icon");
    EXPECT_EQ(sprites.Sprites().at("icon")->RefCount(), 1);
    element->UnLoadSprite("frame");
    EXPECT_EQ(sprites.Sprites().at("icon")->RefCount(), 1)
        << "a name the element does not hold gives nothing back";

    element->Destroy();
    // Destruction gives back the remaining hold. The manager then drops the sprite's entry
    // altogether, and the atlas reference goes with it.
    EXPECT_TRUE(sprites.Sprites().empty());
    EXPECT_TRUE(sprites.AtlaRefs().empty());
}

TEST_F(UIElementResourcesTest, ASpriteAnsweredAfterReleaseGoesStraightBack)
{
    auto element = Make("closing");
    ASSERT_TRUE(element->LoadSprite("icon"));
    // Released before any stepping, so the answer arrives at an element that is already closed.
    element->Release();
    // Waits on the manager's atlas references, because a released element gets no hook call that
    // could be waited for.
    ASSERT_TRUE(StepUntil([&] { return sprites.AtlaRefs().empty(); }));
    EXPECT_TRUE(element->sprites.empty()) << "the class never sees the late sprite";
    EXPECT_TRUE(element->m_SpriteNames.empty());
    EXPECT_TRUE(sprites.Sprites().empty());
}

TEST_F(UIElementResourcesTest, AFailedSpriteIsMarkedUntilALaterAnswerBringsIt)
{
    auto element = Make("marks");
    // True means only that the request was accepted; the failure shows up later as a null sprite
    // in the answer.
    ASSERT_TRUE(element->LoadSprite("ghost"));
    ASSERT_TRUE(StepUntil([&] { return element->sprites.size() == 1; }));
    EXPECT_EQ(element->sprites[0].second, nullptr);
    EXPECT_EQ(element->m_SpriteLoadErrorNames.count("ghost"), 1U);

    auto page =
        std::make_shared<Platform::Engine::Texture2D>(32, 32, Platform::Engine::TextureFormat::RGBA32, false);
    // Delivers a second answer by hand, this time with a real sprite, which must clear the error
    // mark. The failed answer was counted as a hold too, hence "ghost" is listed twice.
    element->OnLoadSprite("ghost", Sprite::Create(page, Platform::Engine::Rect(0, 0, 32, 32), {0.5f, 0.5f}));
    EXPECT_EQ(element->m_SpriteLoadErrorNames.count("ghost"), 0U);
    EXPECT_THAT(element->m_SpriteNames, ElementsAre("ghost", "ghost")) << "each answer is one hold";
}

TEST_F(UIElementResourcesTest, AResourceIsRecordedAndGivenBackOnceAndAForgottenOneIsReportedAtDestruction)
{
    auto element = Make("panel");
    ASSERT_TRUE(element->LoadResoure(std::to_string(TextureKey)));
    ASSERT_TRUE(StepUntil([&] { return element->resources.size() == 1; }));
    EngineAsset instance = element->resources[0].second;
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(element->resources[0].first, std::to_string(TextureKey));
    // Holds are filed under the instance ID and not under the resource key, so giving back needs
    // the instance itself.
    ASSERT_NE(element->m_ResoureNames.Find(instance->GetInstanceID()), nullptr);

    // UnLoadTex clears the variable it is given. The copy keeps a non-null reference for the
    // second attempt, which has to reach the case of an instance without a record.
    EngineAsset copy = instance;
    element->UnLoadTex(instance);
    EXPECT_EQ(instance, nullptr) << "given back and cleared";
    EXPECT_EQ(element->m_ResoureNames.Count(), 0);
    element->UnLoadResource(copy);
    EXPECT_NE(copy, nullptr) << "an instance the element no longer holds is left alone";

    // Loaded again and deliberately not given back, so that Destroy finds an open hold and reports
    // it with the resource key and the element's name.
    ASSERT_TRUE(element->LoadResoure(std::to_string(TextureKey)));
    ASSERT_TRUE(StepUntil([&] { return element->resources.size() == 2; }));
    element->Destroy();
    EXPECT_TRUE(logs.Contains("Resoure leak : 190001 , at panel"));
}

TEST_F(UIElementResourcesTest, ASharedResourceIsMadeOnceAnsweredAtOnceAndNeverGivenBack)
{
    // An entry with a null value marks the key as shared; the first load then puts the instance
    // into it.
    UIElement::staticRes()[TextureKey] = nullptr;
    auto first = Make("first");
    ASSERT_TRUE(first->LoadResoure(std::to_string(TextureKey)));
    ASSERT_TRUE(StepUntil([&] { return first->resources.size() == 1; }));
    const EngineAsset shared = UIElement::staticRes().at(TextureKey);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(first->resources[0].second, shared);

    auto second = Make("second");
    ASSERT_TRUE(second->LoadResoure(std::to_string(TextureKey)));
    // No StepUntil in between: once the shared instance exists, the hook runs inside LoadResoure
    // itself.
    ASSERT_EQ(second->resources.size(), 1U) << "answered in the same call";
    EXPECT_EQ(second->resources[0].second, shared);
    EXPECT_EQ(second->m_ResoureNames.Count(), 0) << "no hold is recorded";
    // LoadTex finds the shared instance as well, and answers through the same EngineAsset hook.
    EXPECT_TRUE(second->LoadTex(std::to_string(TextureKey)));
    EXPECT_EQ(second->resources.size(), 2U);

    EngineAsset held = first->resources[0].second;
    first->UnLoadResource(held);
    EXPECT_EQ(first->m_ResoureNames.Count(), 0);
    EXPECT_EQ(held, shared) << "a shared instance is not released";
    EXPECT_FALSE(shared->IsUnloaded());
}

TEST_F(UIElementResourcesTest, TextureLoadsCheckTheKeyAndUseTheKeptTextures)
{
    auto element = Make("pictures");
    // A key that is not a number is refused with a log entry and false, unlike LoadResoure and
    // IsFontType below, which throw.
    EXPECT_FALSE(element->LoadTex("back"));
    EXPECT_TRUE(logs.Contains("loadtex name error back"));
    EXPECT_EQ(resources->PendingCount(), 0U) << "nothing is asked of the resource layer";

    auto texture =
        std::make_shared<Platform::Engine::Texture2D>(4, 4, Platform::Engine::TextureFormat::RGBA32, false);
    // A texture kept under its numeric key is answered within the call, so no bundle is needed for
    // 777.
    sprites.TexDic()[777] = texture;
    EXPECT_TRUE(element->LoadTex("777"));
    ASSERT_EQ(element->textures.size(), 1U);
    EXPECT_EQ(element->textures[0].second, texture);
    // The dictionary belongs to the singleton, so the entry is taken out before it can answer a
    // load in another test.
    sprites.TexDic().clear();

    // The bytes may stay empty, because only the asset kind matters: UnLoadTex refuses anything
    // that is not a texture and leaves the caller's pointer set.
    EngineAsset material = std::make_shared<BundleAsset>("grey", AssetKind::Material,
                                                         std::make_shared<const std::vector<uint8_t>>());
    element->UnLoadTex(material);
    EXPECT_TRUE(logs.Contains("Free obj is not tex "));
    EXPECT_NE(material, nullptr);

    // Leading digits are not enough; the whole text has to be a number.
    EXPECT_THROW(element->LoadResoure("12a"), Platform::Runtime::FormatException);
    EXPECT_THROW(element->IsFontType("font"), Platform::Runtime::FormatException);
}

TEST_F(UIElementResourcesTest, UserDataKeepsDecimalTextsAndIsEmptiedByRelease)
{
    auto element = Make("data");
    EXPECT_EQ(element->GetData("missing"), "");
    element->SetData("u16", static_cast<uint16_t>(7));
    // The largest 64-bit value, which would come out as -1 if it passed through a signed type.
    element->SetData("u64", static_cast<uint64_t>(18446744073709551615ULL));
    element->SetData("i32", static_cast<int32_t>(-5));
    element->SetData("text", "SimClickEffect");
    // Writes the same key again, through a std::string instead of a literal; the later text
    // replaces the earlier one.
    element->SetData("text", std::string("replaced"));
    EXPECT_EQ(element->GetData("u16"), "7");
    EXPECT_EQ(element->GetData("u64"), "18446744073709551615");
    EXPECT_EQ(element->GetData("i32"), "-5");
    EXPECT_EQ(element->GetData("text"), "replaced");
    element->Release();
    EXPECT_EQ(element->GetData("u16"), "");
}

TEST_F(UIElementResourcesTest, MaterialKeysAreReadOnceUntilSetBackToZero)
{
    // Removes the row before adding it, so a second call with the same id replaces the value.
    auto setting = [](const std::string& id, const std::string& value)
    {
        auto row = std::make_shared<FrameworkGlobalConfig>();
        row->ID = id;
        row->Value = value;
        FrameworkGlobalConfigDataPool::Instance().Remove(id);
        FrameworkGlobalConfigDataPool::Instance().Add(id, row);
    };
    setting("GrayMat", "1800000001");
    EXPECT_EQ(UIElement::MatName::GrayMat(), 1800000001U);
    setting("GrayMat", "1800000002");
    EXPECT_EQ(UIElement::MatName::GrayMat(), 1800000001U) << "kept from the first read";
    // Zero stands for "not read yet", so setting it makes the next call read the table again and
    // pick up 1800000002.
    UIElement::MatName::GrayMat(0);
    EXPECT_EQ(UIElement::MatName::GrayMat(), 1800000002U);

    setting("RawMat", "not a key");
    // Text that cannot be read as a key gives 0 and a log entry, not an exception.
    EXPECT_EQ(UIElement::MatName::RawMat(), 0U);
    EXPECT_TRUE(logs.Contains("Material setting RawMat is not a resource key"));
    EXPECT_EQ(UIElement::MatName::GrayFontMat(), 0U) << "a missing row reads as 0";
}

} // namespace
