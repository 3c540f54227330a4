/*
 * Drives the sprite manager against a resource layer that finishes a load only when a test says
 * so, which lets a test stop between the request for an atlas and its arrival. The fixture puts
 * atlas rows into the shared pool and has the manager rebuild its tables from them; sprites are
 * then loaded through fake elements or added from textures. The checks are mostly about
 * bookkeeping: a count per atlas key, a hold count per loaded sprite, and atlas entries taken
 * against entries released. Rows have to be in the pool before ReLoadDataPool is called.
 */
#include "framework/gui/GUISpriteManager.h"
#include "framework/native/NativeRuntime.h"
#include "platform/engine/AssetBundle.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/ImageFiles.h"
#include "tests/framework/gui/SpriteTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace CorvaFramework;
using Platform::Engine::AssetKind;
using Platform::Engine::BundleAsset;
using Platform::Engine::Rect;
using Platform::Engine::Sprite;
using Platform::Engine::Texture2D;
using Platform::Engine::TextureFormat;
using Platform::Engine::Vector2;
using Platform::Engine::Vector4;
using testing::ElementsAre;
using testing::HasSubstr;
using CorvaTest::FakeElement;

namespace
{

// The resource layer stand-in: records each load and completes it when the test says, with the atlas
// entries named; counts the sprite instances handed out and released.
class FakeResources final : public IGUIResourceLoader
{
public:
    // The arguments of one Load call, kept so that Complete can answer it later; data goes on to
    // the created asset as it came.
    struct Request
    {
        int32_t key;
        OnResourceLoad callback;
        CacheType cache;
        std::any data;
    };

    // Never calls back from inside Load, so the manager is always seen with the load still
    // pending. Requests keep the order of the calls: the index given to Complete is the position
    // of the load, from 0.
    void Load(int32_t key, OnResourceLoad callback, CacheType cacheType, std::any dataParm, bool) override
    {
        requests.push_back({key, std::move(callback), cacheType, std::move(dataParm)});
    }
    // Hands out the atlas's own entry, not a copy, and counts it only when the name matches. An
    // asset without objects or a name it lacks gives null and leaves instances alone, so comparing
    // instances with released shows whether each entry taken went back.
    EngineAsset InstantiatesSprite(const Asset& asset, const std::string& name) override
    {
        if (!asset.Objects())
        {
            return nullptr;
        }
        for (const EngineAsset& entry : *asset.Objects())
        {
            if (entry->Name() == name)
            {
                ++instances;
                return entry;
            }
        }
        return nullptr;
    }
    // Counts each call, even one for a reference that is already null, and clears the caller's own
    // variable because it comes in by reference. A test can therefore tell whether a second unload
    // of the same object got this far.
    void Destory(EngineAsset& object) override
    {
        ++released;
        object.reset();
    }

    // Completes request i with an atlas holding the named sprites (none: an invalid asset).
    void Complete(std::size_t i, const std::vector<std::string>& sprites)
    {
        // at throws when there is no request i, so a test completing a load that was never made
        // fails here rather than reading past the end.
        Request& request = requests.at(i);
        std::vector<EngineAsset> entries;
        for (const std::string& name : sprites)
        {
            // Entries have a name and an empty payload. That is enough, because the size and
            // border a test expects come from the table rows and not from the atlas.
            entries.push_back(std::make_shared<BundleAsset>(
                name, AssetKind::Sprite, std::make_shared<const std::vector<uint8_t>>()));
        }
        std::shared_ptr<Asset> asset = Asset::Create(request.key, nullptr, AssetArray(std::move(entries)),
                                                     request.data, false);
        // The asset is released as soon as the callback returns, so a callback has to take the
        // entries it needs during the call.
        request.callback(request.key, *asset);
        Asset::Release(asset);
    }
    void CompleteAll(const std::vector<std::string>& sprites)
    {
        // The size is read again each round, so a load requested by a callback would be completed
        // in the same sweep. Completed requests stay in the list; a second sweep would call their
        // callbacks again.
        for (std::size_t i = 0; i < requests.size(); ++i)
        {
            Complete(i, sprites);
        }
    }

    std::vector<Request> requests;
    int instances = 0;
    int released = 0;
};

// Leaves atlasKey unset, as AddAtlas fills it in for the row that takes the entry.
SpriteData SpriteEntry(const std::string& name, Rect rect, Vector4 border = {})
{
    SpriteData data;
    data.name = name;
    data.rect = rect;
    data.pivot = Vector2(0.5f, 0.5f);
    data.border = border;
    return data;
}

class GUISpriteManagerTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        // A row left in the pool would show up in this test's first rebuild and could raise repeat
        // errors that the tests count.
        GUIAtlasDataPool::Instance().Clear();
        // The manager gets the address of a fixture member, so the pointer is good only as long as
        // the fixture lives.
        sprites.SetResourceLoader(&resources);
    }
    void TearDown() override
    {
        GUIAtlasDataPool::Instance().Clear();
        CorvaTest::EngineTest::TearDown();
    }

    // Stamps the row's key on each entry, so entries and row cannot disagree. The manager's tables
    // do not follow by themselves: callers add their rows first and then call ReLoadDataPool. A
    // failed ASSERT leaves this helper only; the calling test runs on, already marked as failed.
    void AddAtlas(int32_t key, std::vector<SpriteData> entries, int32_t w = 256, int32_t h = 256)
    {
        auto row = std::make_shared<GUIAtlas>();
        row->Key = key;
        row->W = w;
        row->H = h;
        for (SpriteData& entry : entries)
        {
            entry.atlasKey = key;
        }
        row->Sprites = std::move(entries);
        ASSERT_TRUE(GUIAtlasDataPool::Instance().Add(key, row));
    }
    // Atlas 180001 with "icon" (20 x 30) and "frame" (a sliced 64 x 64).
    void IconAtlas()
    {
        AddAtlas(180001, {SpriteEntry("icon", Rect(0, 0, 20, 30)),
                          SpriteEntry("frame", Rect(32, 32, 64, 64), Vector4(8, 8, 8, 8))});
        sprites.ReLoadDataPool();
    }
    std::shared_ptr<FakeElement> NewElement() { return std::make_shared<FakeElement>(); }
    static std::shared_ptr<Texture2D> NewTexture(int w = 40, int h = 20)
    {
        return std::make_shared<Texture2D>(w, h, TextureFormat::RGBA32, false);
    }
    // Takes the overload without pivot and rect, for which the tests expect a centred pivot and a
    // rect as wide as the texture. A key of 0 or below asks for a generated one. The answer is the
    // key used, or 0 for a refusal.
    int32_t AddFromTexture(const std::string& name, std::shared_ptr<Texture2D> texture, int32_t key = 0)
    {
        return sprites.AddSpriteFromTexture(name, std::move(texture), Vector4(), key, 100.0f, 0,
                                            SpriteMeshType::Tight);
    }
    // An absent key reads as 0. A test that needs the entry itself gone checks that AtlaRefs is
    // empty instead.
    uint32_t AtlasCount(int32_t key) const
    {
        const auto found = sprites.AtlaRefs().find(key);
        return found != sprites.AtlaRefs().end() ? found->second : 0;
    }
    // 0 stands for no loaded sprite of that name. A sprite added from a texture starts with a hold
    // of its own, so it reads 1 when just added and 2 once an element loads it.
    int Holds(const std::string& name) const
    {
        const auto found = sprites.Sprites().find(name);
        return found != sprites.Sprites().end() ? found->second->RefCount() : 0;
    }

    CorvaTest::CDebugCapture logs;
    FakeResources resources;
    GUISpriteManager& sprites = GUISpriteManager::Instance();
};

// Both rows name "shared": key 7 wins with its 10 wide rect, and the one error carries key 9.
TEST_F(GUISpriteManagerTest, ARebuildKeepsTheFirstOfTwoRowsNamingOneSpriteAndLogsTheSecondRowsKey)
{
    AddAtlas(7, {SpriteEntry("shared", Rect(0, 0, 10, 10)), SpriteEntry("seven", Rect(0, 0, 4, 4))});
    AddAtlas(9, {SpriteEntry("shared", Rect(0, 0, 50, 50))});
    sprites.ReLoadDataPool();
    EXPECT_THAT(logs.Errors(), ElementsAre(HasSubstr("Sprite repeat 9 shared.")));
    EXPECT_EQ(sprites.GetSpriteResKey("shared"), 7);
    EXPECT_EQ(sprites.SpriteDatas().at("shared").rect.width, 10);
    ASSERT_EQ(sprites.AtlasDatas().size(), 2U);
    // The repeated entry stays in its atlas's own list; only the lookup by name passes it over.
    EXPECT_EQ(sprites.AtlasDatas().at(9).size(), 1U);
}

// A false return is not silence: for an unknown name the element still gets an answer, the name
// with a null sprite, so it does not wait for a load that was never requested.
TEST_F(GUISpriteManagerTest, UnknownNamesAnswerNullChangeNoCountAndLeaveSizesAlone)
{
    IconAtlas();
    auto element = NewElement();
    EXPECT_FALSE(sprites.LoadSprite("missing", element));
    ASSERT_EQ(element->answers.size(), 1U);
    EXPECT_EQ(element->answers[0].name, "missing");
    EXPECT_EQ(element->answers[0].sprite, nullptr);
    EXPECT_TRUE(resources.requests.empty());
    EXPECT_TRUE(sprites.AtlaRefs().empty());
    // A known name is refused as well when there is no element to answer; the empty counts at the
    // end show that nothing was taken for it.
    EXPECT_FALSE(sprites.LoadSprite("icon", nullptr));

    EXPECT_EQ(sprites.GetSpriteResKey("missing"), 0);
    // 5 and 6 must come through the unknown name untouched, so a caller keeps the size it had.
    // "icon" then overwrites them with its 20 by 30.
    int32_t width = 5;
    int32_t height = 6;
    sprites.SetSizeBySpriteData("missing", width, height);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 6);
    sprites.SetSizeBySpriteData("icon", width, height);
    EXPECT_EQ(width, 20);
    EXPECT_EQ(height, 30);
    sprites.UnLoadSprite("missing");
    sprites.UnLoadSprite("");
    EXPECT_TRUE(sprites.AtlaRefs().empty());
}

// The atlas count rises with the request, the sprite's hold count only when the atlas arrives: 3
// and none before CompleteAll, 3 and 3 after it, 4 and 4 with the late element.
TEST_F(GUISpriteManagerTest, ThreeElementsShareOneHolderAndUnloadingAllLeavesNothing)
{
    IconAtlas();
    std::vector<std::shared_ptr<FakeElement>> elements{NewElement(), NewElement(), NewElement()};
    for (const auto& element : elements)
    {
        EXPECT_TRUE(sprites.LoadSprite("frame", element));
    }
    EXPECT_EQ(resources.requests.size(), 3U) << "one request per load made before the atlas arrived";
    EXPECT_EQ(resources.requests[0].key, 180001);
    EXPECT_EQ(resources.requests[0].cache, CacheType::Normal);
    EXPECT_EQ(AtlasCount(180001), 3U);
    EXPECT_TRUE(sprites.Sprites().empty());

    resources.CompleteAll({"icon", "frame"});
    EXPECT_EQ(Holds("frame"), 3);
    ASSERT_EQ(sprites.Sprites().size(), 1U);
    // This local reference is not a hold. The tables must end up empty although the sprite object
    // itself is still alive here.
    const std::shared_ptr<Sprite> shown = elements[0]->answers.at(0).sprite;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Name(), "frame");
    EXPECT_EQ(shown->GetRect().width, 64);
    EXPECT_EQ(shown->Border(), Vector4(8, 8, 8, 8));
    for (const auto& element : elements)
    {
        EXPECT_EQ(element->answers.at(0).sprite, shown) << "one sprite for every element";
    }

    // A fourth element is answered at once from the loaded sprite.
    auto late = NewElement();
    EXPECT_TRUE(sprites.LoadSprite("frame", late));
    EXPECT_EQ(resources.requests.size(), 3U);
    EXPECT_EQ(late->answers.at(0).sprite, shown);
    EXPECT_EQ(Holds("frame"), 4);
    EXPECT_EQ(AtlasCount(180001), 4U);

    late->Release();
    for (const auto& element : elements)
    {
        element->Release();
    }
    EXPECT_TRUE(sprites.Sprites().empty());
    EXPECT_TRUE(sprites.AtlaRefs().empty());
    // Compared with each other and not with a fixed number: how many entries the three arrivals
    // take is left open, only the balance matters.
    EXPECT_EQ(resources.released, resources.instances) << "every atlas entry taken went back";
}

// Two ways to drop out while a load is pending. The released element still exists, so it is
// answered with null and gives its count back itself; for the other nobody is left to do so, and
// the manager has to return the count. The atlas does hold "icon", so the null is not caused by a
// missing entry.
TEST_F(GUISpriteManagerTest, AnElementReleasedOrGoneBeforeItsAtlasArrivesKeepsNoLoad)
{
    IconAtlas();
    auto released = NewElement();
    auto gone = NewElement();
    ASSERT_TRUE(sprites.LoadSprite("icon", released));
    ASSERT_TRUE(sprites.LoadSprite("icon", gone));
    EXPECT_EQ(AtlasCount(180001), 2U);
    released->Release();
    // Drops the test's only reference. The element really goes away only if the manager keeps no
    // owning reference to it while it waits.
    gone.reset();

    resources.CompleteAll({"icon"});
    EXPECT_EQ(released->givenBackLate, 1) << "answered (icon, null), which it gave back";
    EXPECT_TRUE(sprites.Sprites().empty());
    EXPECT_TRUE(sprites.AtlaRefs().empty()) << "the load of the element that no longer exists went back too";
    EXPECT_EQ(resources.released, resources.instances);
}

TEST_F(GUISpriteManagerTest, AFailedAtlasOrAMissingEntryAnswersNull)
{
    IconAtlas();
    auto invalid = NewElement();
    auto missing = NewElement();
    sprites.LoadSprite("icon", invalid);
    sprites.LoadSprite("frame", missing);
    // Request 0 is "icon" with an atlas that has no entries; request 1 is "frame" with a good
    // atlas that holds only "icon". Both end in a null sprite, and the log names the entry that
    // was not found.
    resources.Complete(0, {});
    resources.Complete(1, {"icon"});
    ASSERT_EQ(invalid->answers.size(), 1U);
    EXPECT_EQ(invalid->answers[0].sprite, nullptr);
    ASSERT_EQ(missing->answers.size(), 1U);
    EXPECT_EQ(missing->answers[0].sprite, nullptr);
    EXPECT_TRUE(logs.Contains("LoadSprite error : frame at 180001"));
    // An element that was answered null is released like any other, and no count may be left after
    // that.
    invalid->Release();
    missing->Release();
    EXPECT_TRUE(sprites.AtlaRefs().empty());
    EXPECT_TRUE(sprites.Sprites().empty());
}

// Traced: 1 and 2 are free, 3 belongs to the atlas row and 4 to the kept texture, so "c" gets 5.
// The explicit 40 does not move the counter, and removing "a" does not bring 1 back, so "e" gets
// 6.
TEST_F(GUISpriteManagerTest, GeneratedTextureKeysStartAtOneAndSkipEveryKeyInUse)
{
    AddAtlas(3, {SpriteEntry("atlas3", Rect(0, 0, 1, 1))});
    sprites.ReLoadDataPool();
    // Put straight into TexDic with no sprite behind it, only to occupy key 4.
    sprites.TexDic()[4] = NewTexture();
    EXPECT_EQ(AddFromTexture("a", NewTexture()), 1);
    EXPECT_EQ(AddFromTexture("b", NewTexture(), -5), 2);
    EXPECT_EQ(AddFromTexture("c", NewTexture()), 5) << "3 is an atlas's, 4 a kept texture's";
    EXPECT_EQ(AddFromTexture("d", NewTexture(), 40), 40) << "a given key is kept";
    sprites.RemoveSpriteFromTexture("a");
    EXPECT_EQ(AddFromTexture("e", NewTexture()), 6) << "keys go on from the last one";
    EXPECT_EQ(sprites.GetSpriteResKey("e"), 6);
    EXPECT_EQ(AtlasCount(6), 1U);
    EXPECT_EQ(Holds("e"), 1);
    const SpriteData& e = sprites.SpriteDatasFromTex().at("e");
    EXPECT_EQ(e.rect.width, 40);
    EXPECT_EQ(e.pivot, Vector2(0.5f, 0.5f));
}

// Three refusals, each answering 0: a name from an atlas row, a name already added from a texture,
// and a null texture. The first two leave the key counter where it was.
TEST_F(GUISpriteManagerTest, AddingANameTheTablesAlreadyHaveIsRefusedBeforeAnythingIsCounted)
{
    IconAtlas();
    EXPECT_EQ(AddFromTexture("icon", NewTexture()), 0);
    EXPECT_THAT(logs.Errors(), ElementsAre(HasSubstr("Sprite repeat 180001 icon.")));
    EXPECT_TRUE(sprites.AtlaRefs().empty());
    EXPECT_TRUE(sprites.Sprites().empty());
    EXPECT_TRUE(sprites.SpriteDatasFromTex().empty());
    EXPECT_EQ(sprites.GetSpriteResKey("icon"), 180001);
    EXPECT_EQ(AddFromTexture("own", NewTexture()), 1) << "no key was used up by the refusal";

    EXPECT_EQ(AddFromTexture("own", NewTexture()), 0) << "a loaded name";
    EXPECT_EQ(Holds("own"), 1);
    EXPECT_EQ(AddFromTexture("bad", nullptr), 0);
    // The message names key 2, the next one after "own", so a key is picked before the null
    // texture is refused; yet neither a table row nor a count stays behind for it.
    EXPECT_TRUE(logs.Contains("LoadSprite error : bad at 2"));
    EXPECT_EQ(sprites.SpriteDatas().count("bad"), 0U);
    EXPECT_EQ(AtlasCount(2), 0U);
}

TEST_F(GUISpriteManagerTest, ATextureSpriteInUseIsNotRemovedAndTheLastSpriteTakesItsTextureAlong)
{
    auto texture = NewTexture(64, 32);
    // Watches the texture without keeping it alive. The local reference is dropped below, so it
    // can expire only when the manager's and the element's references are gone.
    std::weak_ptr<Texture2D> watch = texture;
    ASSERT_EQ(sprites.AddSpriteFromTexture("left", texture, Vector4(), Vector2(0, 0), Rect(0, 0, 32, 32), 77,
                                           100.0f, 0, SpriteMeshType::Tight),
              77);
    ASSERT_EQ(sprites.AddSpriteFromTexture("right", texture, Vector4(), Vector2(0, 0), Rect(32, 0, 32, 32), 77,
                                           100.0f, 0, SpriteMeshType::Tight),
              77);
    sprites.TexDic()[77] = texture;
    texture.reset();
    auto element = NewElement();
    ASSERT_TRUE(sprites.LoadSprite("left", element));
    // Two holds on "left", its own and the element's. Key 77 counts three: one for each half and
    // one for the element's load.
    EXPECT_EQ(Holds("left"), 2);
    EXPECT_EQ(AtlasCount(77), 3U);

    sprites.RemoveSpriteFromTexture("left");
    EXPECT_TRUE(logs.Contains("left is  using"));
    EXPECT_EQ(Holds("left"), 2);
    EXPECT_EQ(sprites.SpriteDatas().count("left"), 1U);

    // Giving back brings "left" from 2 holds to its own 1, which allows the removal. The recorded
    // answers go too, since a sprite kept there would hold on to the texture and the last check on
    // watch would fail.
    element->GiveBack("left");
    element->answers.clear(); // what it showed, it shows no more
    sprites.RemoveSpriteFromTexture("left");
    EXPECT_EQ(sprites.Sprites().count("left"), 0U);
    EXPECT_EQ(sprites.SpriteDatas().count("left"), 0U);
    EXPECT_EQ(sprites.SpriteDatasFromTex().count("left"), 0U);
    EXPECT_EQ(sprites.TexDic().count(77), 1U) << "the right half still uses the texture";
    sprites.RemoveSpriteFromTexture("right");
    EXPECT_EQ(sprites.TexDic().count(77), 0U);
    EXPECT_TRUE(sprites.AtlaRefs().empty());
    EXPECT_TRUE(watch.expired()) << "the texture is freed with its last sprite";
    // The name is already gone; a repeated removal has to return without throwing.
    sprites.RemoveSpriteFromTexture("right");
}

TEST_F(GUISpriteManagerTest, TextureSpritesAndLoadedSpritesOutliveARebuild)
{
    IconAtlas();
    ASSERT_EQ(AddFromTexture("tex", NewTexture()), 1);
    auto element = NewElement();
    sprites.LoadSprite("icon", element);
    resources.CompleteAll({"icon"});
    // Takes the row of "icon" away while its sprite is in use. The rebuild replaces the tables
    // only: the hold and the count on 180001 have to stay.
    GUIAtlasDataPool::Instance().Clear();
    AddAtlas(180002, {SpriteEntry("tex", Rect(0, 0, 1, 1))});
    sprites.ReLoadDataPool();
    EXPECT_EQ(sprites.GetSpriteResKey("tex"), 180002) << "the table's row comes first";
    EXPECT_TRUE(logs.Contains("Sprite repeat tex tex."));
    EXPECT_EQ(Holds("icon"), 1);
    EXPECT_EQ(AtlasCount(180001), 1U);

    sprites.ReleaseTables();
    EXPECT_TRUE(sprites.SpriteDatasFromTex().empty());
    // A texture with no sprite to take it along stays in TexDic until ReleaseTables, which reports
    // it by its key.
    sprites.TexDic()[12] = NewTexture();
    sprites.ReleaseTables();
    EXPECT_TRUE(logs.Contains("Tex Error: 12leak"));
}

TEST_F(GUISpriteManagerTest, LauncherImagesBecomeSpritesWithTheirBordersAndBadFilesAreSkipped)
{
    const std::filesystem::path folder = harness.StreamingAssetsPath() / "Launcher";
    std::filesystem::create_directories(folder);
    // The stream is a temporary and closes at the end of the statement, so each file is complete
    // on disk before LoadCustomRes reads it.
    auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write("Back.png", CorvaTest::PngFile(64, 36, {10, 10, 10, 255}));
    write("Process.png", CorvaTest::PngFile(40, 16, {0, 200, 0, 255}));
    write("ProcessBack.png", CorvaTest::PngFile(60, 16, {0, 0, 0, 255}));
    write("Logo.png", {'n', 'o', 't', ' ', 'p', 'n', 'g'});
    // The folders have to point at the harness's own before the images are loaded, or Launcher
    // would be looked for elsewhere.
    NativeRuntime::SetFolders(harness.StreamingAssetsPath().string(), harness.PersistentDataPath().string());
    NativeRuntime::Init(false);

    sprites.LoadCustomRes();
    ASSERT_EQ(sprites.Sprites().size(), 3U);
    EXPECT_EQ(sprites.SpriteDatas().count("Logo"), 0U);
    // The files are plain one-colour images without a border, so these values come from the
    // manager by image name. "Back" has none and gets a zero border with a rect of the whole
    // image.
    EXPECT_EQ(sprites.SpriteDatas().at("Process").border, Vector4(9, 6, 9, 6));
    EXPECT_EQ(sprites.SpriteDatas().at("ProcessBack").border, Vector4(26, 4, 25, 4));
    EXPECT_EQ(sprites.SpriteDatas().at("Back").border, Vector4());
    EXPECT_EQ(sprites.SpriteDatas().at("Back").rect, Rect(0, 0, 64, 36));
    const std::shared_ptr<Sprite>& back = sprites.Sprites().at("Back")->sp;
    EXPECT_EQ(back->PixelsPerUnit(), 100.0f);
    EXPECT_EQ(back->Texture()->Width(), 64);
    EXPECT_EQ(back->Texture()->Height(), 36);
    EXPECT_FALSE(back->Texture()->IsReadable()) << "nothing reads the pixels: only the size is kept";
    EXPECT_TRUE(back->Texture()->Linear());
    EXPECT_FALSE(GUISpriteManager::readonlySprite.has_value());
    // The keys show the order in which the images are added, and that the skipped "Logo" leaves no
    // gap between them.
    EXPECT_EQ(sprites.GetSpriteResKey("Back"), 1);
    EXPECT_EQ(sprites.GetSpriteResKey("ProcessBack"), 2);
    EXPECT_EQ(sprites.GetSpriteResKey("Process"), 3);
}

TEST_F(GUISpriteManagerTest, ResourcesLoadWithTheElementsCachePolicyAndReachOnlyLiveElements)
{
    auto element = NewElement();
    // Makes 500 the element's static key, so that load asks for the Manual cache while 501 stays
    // with Normal.
    element->staticKey = 500;
    EXPECT_FALSE(sprites.LoadResource(500, nullptr));
    EXPECT_TRUE(sprites.LoadResource(500, element));
    EXPECT_TRUE(sprites.LoadResource(501, element));
    auto gone = NewElement();
    EXPECT_TRUE(sprites.LoadResource(502, gone));
    gone.reset();
    ASSERT_EQ(resources.requests.size(), 3U);
    EXPECT_EQ(resources.requests[0].cache, CacheType::Manual);
    EXPECT_EQ(resources.requests[1].cache, CacheType::Normal);
    // One arrival of each sort: a good asset for a live element, an invalid asset, and a good
    // asset whose element is gone. Only the first may reach the element.
    resources.Complete(0, {"a"});
    resources.Complete(1, {});
    resources.Complete(2, {"b"});
    EXPECT_THAT(element->resources, ElementsAre(500)) << "an invalid asset is ignored";
    EXPECT_TRUE(logs.Contains("UIElement requested to load the resource is null. 502"));

    EngineAsset object = std::make_shared<BundleAsset>("o", AssetKind::Texture,
                                                       std::make_shared<const std::vector<uint8_t>>());
    sprites.UnLoadResource(object);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(resources.released, 1);
    // The first call cleared the variable. FakeResources would count a null object too, so an
    // unchanged 1 proves that this call never got to the loader.
    sprites.UnLoadResource(object);
    EXPECT_EQ(resources.released, 1);
}

} // namespace
