/*
 * Tests the parts around bundle loading one by one: reference counts and pooling, path
 * classification, the file cipher, shader rebinding, the deciphering worker, paced copies to the
 * persistent folder and the service hooks. Several of these keep state for the whole process, so
 * their fixtures reset ClassState before and after each test. The worker and the copy queue finish
 * their work later, so those tests dispatch results or advance game time before they look at the
 * outcome.
 */
#include "framework/base/ClassState.h"
#include "framework/config/FrameworkConfig.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/loading/LoadingServices.h"
#include "framework/kernel/MainThreadHandOver.h"
#include "framework/resource/AssetVariants.h"
#include "framework/resource/BundleModule.h"
#include "framework/resource/ResourceServices.h"
#include "framework/resource/BundlePersistentManager.h"
#include "framework/resource/BundleUnPackThreadHandle.h"
#include "framework/resource/BundleUtility.h"
#include "framework/resource/RefObject.h"
#include "framework/utility/FileUtility.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Shader.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/TempFolder.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>

using namespace CorvaFramework;
using Platform::Engine::AssetKind;

namespace ResourceTest
{
namespace
{

namespace fs = std::filesystem;

// Counts the calls a pool makes, which tells a reused object from a new one. It also serves as a
// plain target for the weak references.
struct Counted
{
    int initialised = 0;
    int reset = 0;
    void Initialization() { ++initialised; }
    void Reset() { ++reset; }
    void Release() {}
};

// Destroy only counts here, so the object can live on the stack and be used again after its last
// release.
class Hooked : public RefObject
{
public:
    int destroyed = 0;

protected:
    void Destroy() override { ++destroyed; }
};

TEST(RefObjectTest, TheLastReleaseDestroysAndAnAddRefRevives)
{
    Hooked object;
    object.AddRef();
    object.AddRef();
    object.Release();
    // Two references less one leaves one, so Destroy has not run; the next Release reaches zero
    // and runs it once.
    EXPECT_EQ(object.destroyed, 0);
    object.Release();
    EXPECT_EQ(object.destroyed, 1);
    EXPECT_TRUE(object.IsInvalid());
    // Validity follows the count: going from 0 back to 1 makes the object valid again.
    object.AddRef();
    EXPECT_FALSE(object.IsInvalid());
}

TEST(RefObjectTest, PoolObjectInitialisesWhatItHandsOutAndResetsWhatComesBack)
{
    PoolObject<Counted> pool(2);
    auto first = pool.Create();
    EXPECT_EQ(first->initialised, 1);
    // Kept because the move below empties first. Reading through it afterwards works since the
    // pool holds on to the returned object.
    Counted* raw = first.get();
    pool.Delete(std::move(first));
    EXPECT_EQ(raw->reset, 1);
    auto again = pool.Create();
    EXPECT_EQ(again.get(), raw);
    // The same object comes back with a count of 2, so Initialization runs on each Create and not
    // just on the first.
    EXPECT_EQ(again->initialised, 2);
}

TEST(RefObjectTest, WeakObjectFormsKeepTheirTargetWeaklyAndCarryTheFlagThroughTheSerialisedRecord)
{
    auto target = std::make_shared<Counted>();
    WeakObject<Counted> tracking(target, true);
    EXPECT_TRUE(tracking.TrackResurrection());
    // Without the second argument the flag is off.
    EXPECT_FALSE(WeakObject<Counted>(target).TrackResurrection());
    WeakObject<Counted>::SerializationInfo info;
    tracking.GetObjectData(info);
    const WeakObject<Counted> restored(info);
    EXPECT_EQ(restored.Target(), target);
    EXPECT_TRUE(restored.TrackResurrection());
    EXPECT_TRUE(restored.IsSet());
    // This was the last strong reference. Both weak objects and the record in info still exist, so
    // the checks below show that none of them keeps the target alive.
    target.reset();
    EXPECT_EQ(tracking.Target(), nullptr) << "nothing brings a released target back";
    EXPECT_FALSE(restored.IsAlive());
    // IsSet tells that a target was once given and stays true; IsAlive tells whether it is still
    // there.
    EXPECT_TRUE(restored.IsSet());
}

// The classification table is filled on first use and lasts for the process, so it is reset on
// both sides of a test.
class AssetVariantsTest : public CorvaTest::EngineTest
{
protected:
    AssetVariantsTest() { ClassState::ResetAll(); }
    ~AssetVariantsTest() override { ClassState::ResetAll(); }
};

TEST_F(AssetVariantsTest, PathsMapToTheKindsTheyLoadAs)
{
    // Must come before the loop, whose first lookup fills the table; the same question is answered
    // with true further down.
    EXPECT_FALSE(AssetVariants::IsExists(".png")) << "nothing is classified before first use";
    // Letter case in the extension does not matter, as .PNG and .OGG show. Images are textures
    // unless they lie in one of the two sprite folders, and the last three paths fall back to Any.
    const struct
    {
        const char* path;
        AssetKind kind;
    } cases[] = {
        {"Assets/ArtResource/UIAtlas/Icon.PNG", AssetKind::Sprite},
        {"Assets/ArtResource/Scene/ground.jpg", AssetKind::Sprite},
        {"Assets/artresource/uiatlas/Icon.png", AssetKind::Texture}, // the folder's letter case counts
        {"Assets/Role/skin.png", AssetKind::Texture},
        {"Assets/Role/hero.template", AssetKind::Template},
        {"Assets/Audio/hit.OGG", AssetKind::Audio},
        {"Assets/Role/hero.mat", AssetKind::Material},
        {"Assets/Shader/a.shader", AssetKind::Shader},
        {"Assets/Movie/intro.mp4", AssetKind::Texture},
        {"Assets/Text/a.txt", AssetKind::Text},
        {"Assets/Role/run.anim", AssetKind::Clip},
        {"Assets/Data/a.asset", AssetKind::Data},
        {"Assets/Font/a.ttf", AssetKind::Font},
        {"Assets/Role/hero.fbx", AssetKind::Any},
        {"Assets/Data/a.data", AssetKind::Any},
        {"Assets/noextension", AssetKind::Any},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(AssetVariants::GetAssetTypeByPath(c.path), c.kind) << c.path;
    }
    // Validation answers with the AssetType enumeration, not AssetKind, and has a value of its own
    // for an extension it does not know.
    EXPECT_EQ(AssetVariants::Validation("a/b/HIT.WAV"), AssetType::Audio);
    EXPECT_EQ(AssetVariants::Validation("a/b/c.xyz"), AssetType::Unknown);
    EXPECT_TRUE(AssetVariants::IsExists(".png"));
    // The list runs in the classification table's order, not by asset type number.
    const std::vector<std::string>& extensions = AssetVariants::Extensions();
    // An ASSERT, because the range below reads up to five elements from the start.
    ASSERT_EQ(extensions.size(), 23u);
    EXPECT_EQ(extensions.front(), Platform::Engine::TemplateFileExtension);
    EXPECT_EQ(std::vector<std::string>(extensions.begin() + 1, extensions.begin() + 5),
              (std::vector<std::string>{".mp3", ".wav", ".ogg", ".png"}));
    EXPECT_EQ(extensions.back(), ".ttf");
}

TEST(BundleUtilityTest, PackingEnciphersInPlaceAndUnpackingRestores)
{
    CorvaTest::TempFolder folder;
    const std::string file = (folder.Path() / "b.bundle").string();
    const std::vector<uint8_t> plain{1, 2, 3, 4, 5};
    FileUtility::ReplaceFile(file, plain);
    BundleUtility::BundlePack(file);
    // Packing rewrites the bundle under its own name and must leave no work file beside it.
    EXPECT_FALSE(fs::exists(folder.Path() / "b.temp"));
    std::optional<std::vector<uint8_t>> restored;
    EXPECT_TRUE(BundleUtility::BundleUnPack(FileUtility::ReadAllBytes(file), restored));
    EXPECT_EQ(restored, plain);
    // restored still holds the bytes of the call before, so the next check shows that a failed
    // call empties its output.
    EXPECT_FALSE(BundleUtility::BundleUnPack(std::nullopt, restored));
    EXPECT_FALSE(restored);
    // The backslash is turned, and the closing slash that is already there is not doubled.
    EXPECT_EQ(BundleUtility::FixedPathSeparators("a\\b/", true), "a/b/");
    EXPECT_EQ(BundleUtility::FixedPathSeparators("", true), "");
}

class ReBindShaderTest : public CorvaTest::EngineTest
{
};

TEST_F(ReBindShaderTest, MaterialsOfTheTreeTakeTheLoadedShaderOfTheirShadersName)
{
    using namespace Platform::Engine;
    const std::string text = "name=Custom/Gray\nrenderQueue=3000\n";
    AssetBundleContents contents;
    contents.entries.push_back({"Assets/Shader/gray.shader", AssetKind::Shader,
                                std::vector<std::uint8_t>(text.begin(), text.end())});
    auto bundle = AssetBundle::LoadFromMemory(AssetBundleFormat::Write(contents));
    ASSERT_NE(bundle, nullptr);
    // The shader has to be loaded from the bundle before Shader::Find can give it; the checks
    // below compare against this very pointer.
    bundle->LoadAllAssets(AssetKind::Shader);
    const std::shared_ptr<Shader> gray = Shader::Find("Custom/Gray");
    ASSERT_NE(gray, nullptr);

    // As a bundle leaves them: shader names without the engine's shader.
    auto* root = SceneObject::Create("Window");
    auto* leaf = SceneObject::Create("Leaf");
    leaf->GetTransform().SetParent(&root->GetTransform());
    auto near = std::make_shared<Material>("near", "Custom/Gray");
    auto deep = std::make_shared<Material>("deep", "Custom/Gray");
    auto unknown = std::make_shared<Material>("unknown", "Custom/Missing");
    // The empty slot checks that rebinding steps over materials that are not set.
    root->AddComponent<MeshRenderer>()->SetSharedMaterials({near, nullptr});
    leaf->AddComponent<MeshRenderer>()->SetSharedMaterials({deep, unknown});

    // Only the root is passed in; the leaf is reached through the transform tree.
    BundleUtility::ReBindShaderInWin(root);
    EXPECT_EQ(near->GetShader(), gray);
    EXPECT_EQ(deep->GetShader(), gray) << "children are visited too";
    EXPECT_EQ(unknown->GetShader(), nullptr);
    EXPECT_EQ(unknown->ShaderName(), "Custom/Missing") << "a shader no bundle made leaves the material";

    auto single = std::make_shared<Material>("single", "Custom/Gray");
    BundleUtility::ReBindShaderInWin(single.get());
    EXPECT_EQ(single->GetShader(), gray);
    // 3000 comes from the renderQueue line of the shader's text, as the material was given no
    // queue of its own.
    EXPECT_EQ(single->RenderQueue(), 3000);
    // The casts pick the overload, which a bare nullptr would leave ambiguous. Both forms have to
    // accept null and do nothing.
    BundleUtility::ReBindShaderInWin(static_cast<SceneObject*>(nullptr));
    BundleUtility::ReBindShaderInWin(static_cast<Material*>(nullptr));
    Object::DestroyImmediate(root);
}

class UnPackWorkerTest : public CorvaTest::EngineTest
{
protected:
    UnPackWorkerTest() { ClassState::ResetAll(); }
    ~UnPackWorkerTest() override { ClassState::ResetAll(); }
};

TEST_F(UnPackWorkerTest, OneUrlAskedTwiceIsDecipheredOnceForBothCallers)
{
    auto& worker = BundleUnPackThreadHandle::Instance();
    const std::vector<uint8_t> plain{9, 8, 7};
    std::vector<std::string> calls;
    // Builds a callback that notes tag, url and byte count, such as "a:u:3", or "none" when no
    // bytes come. The tag is captured by copy because the parameter is gone when the callback
    // runs; calls is captured by reference and outlives the loop below.
    const auto record = [&](const std::string& tag) {
        return [&calls, tag](const std::string& url, const BundleUnPackThreadHandle::Bytes& bytes) {
            calls.push_back(tag + ":" + url + ":" + (bytes ? std::to_string(bytes->size()) : "none"));
        };
    };
    // A refused task returns false and its callback is never run, so no entry with the tag x
    // appears in the final list.
    EXPECT_FALSE(worker.AddTask("", BundleUtility::Encipher(plain), record("x")));
    EXPECT_FALSE(worker.AddTask("u", {}, record("x")));
    ASSERT_TRUE(worker.AddTask("u", BundleUtility::Encipher(plain), record("a")));
    ASSERT_TRUE(worker.AddTask("u", BundleUtility::Encipher(plain), record("b")));
    // These bytes did not come from Encipher, so they fail to decipher. The caller is still called
    // back, with no bytes.
    ASSERT_TRUE(worker.AddTask("bad", {1, 2, 3}, record("c")));
    // Started after the tasks are queued, so that the second request for "u" is sure to find the
    // first one still waiting and join it.
    worker.Start();
    // Each result is handed over with a notice; a dispatch that finds none waits for the next notice.
    while (calls.size() < 3)
    {
        // Read before dispatching: a result that arrives between OnDispatch and the wait then
        // counts as beyond seen and ends the wait at once. Read afterwards, that notice could be
        // missed.
        const uint64_t seen = MainThreadHandOver::Count();
        const size_t before = calls.size();
        worker.OnDispatch();
        if (calls.size() == before)
        {
            ASSERT_TRUE(MainThreadHandOver::WaitBeyond(seen, std::chrono::seconds(60))) << "no result came";
        }
    }
    worker.Exit();
    EXPECT_FALSE(worker.IsRunning());
    // Callers of one url are answered in the order they asked, and the urls in the order they were
    // queued.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:u:3", "b:u:3", "c:bad:none"}));
}

class PersistentTest : public CorvaTest::EngineTest
{
protected:
    PersistentTest() { ClassState::ResetAll(); }
    ~PersistentTest() override { ClassState::ResetAll(); }
};

TEST_F(PersistentTest, ACopyReplacesTheFileAtItsPaceAndLeavingPathsAreRefused)
{
    auto& manager = BundlePersistentManager::Instance();
    const fs::path target = fs::path(FrameworkConfig::Instance().GetPersistentPath(PathType::Resource)) / "role/a.pkg";
    fs::create_directories(target.parent_path());
    // An older file is in place, so the first copy has to replace it and not just create it.
    FileUtility::ReplaceFile(target.string(), std::vector<uint8_t>{0});
    const std::vector<uint8_t> first{1, 1}, second{2, 2, 2};
    // The part of a source path after this prefix becomes the path below the persistent resource
    // folder.
    const std::string source = "Build/Resource/" + FrameworkConfig::PlatformName() + "/";
    manager.CheckPersistent(first, source + "role/a.pkg");
    // With a backslash this still names the same target. It is queued as a copy of its own and
    // does not replace the waiting one.
    manager.CheckPersistent(second, source + "role\\a.pkg");
    manager.CheckPersistent(second, source + "../../escape.pkg");
    // Three calls leave two pending, as the path that climbs out of the folder is not queued.
    EXPECT_EQ(manager.PendingCount(), 2u) << harness.Logs().Text();
    // 600 ms passes the half-second mark once, so one copy is written and the file holds the first
    // bytes. The next 600 ms writes the second copy over it.
    Advance(600);
    EXPECT_EQ(manager.PendingCount(), 1u) << "one file per half second";
    EXPECT_EQ(FileUtility::ReadAllBytes(target.string()), first);
    Advance(600);
    EXPECT_EQ(FileUtility::ReadAllBytes(target.string()), second);
}

TEST_F(AssetVariantsTest, TheServicesRegisterTheModuleAndAnswerTheBundleHooks)
{
    // Has to come first: it registers the module under the name used below and sets the hooks that
    // LoadingServices answers with.
    InstallResourceServices();
    auto module = FrameworkFactory::CreateModule("CorvaFramework.BundleModule");
    ASSERT_TRUE(module);
    EXPECT_EQ(module->Type(), ModuleType::BundleModule);
    auto row = std::make_shared<BundleInfo>();
    row->Key = 5;
    row->Type = AssetType::Prefab;
    BundleInfoDataPool::Instance().Add(5, row);
    EXPECT_EQ(LoadingServices::Current().BundleAssetType(5), static_cast<int32_t>(AssetType::Prefab));
    // Key 6 has no row, so the answer is empty and not some default type.
    EXPECT_FALSE(LoadingServices::Current().BundleAssetType(6));
    auto unloading = LoadingServices::Current().UnloadUnusedAssets();
    // The unload operation needs a frame to finish.
    Step();
    EXPECT_TRUE(unloading->IsDone());
    // Unlike the bundle fixture, this one has no TearDown that clears the table, so the row is
    // removed here.
    BundleInfoDataPool::Instance().Clear();
}

} // namespace
} // namespace ResourceTest
