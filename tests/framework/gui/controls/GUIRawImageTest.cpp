/*
 * Checks how raw-image previews share layers, cameras and render textures, and how the models,
 * clips and effects inside them arrive, are replaced and go back. A typical test makes a preview
 * through the fixture, steps until its model or clip has come from bundles packed on disk, and
 * then reads the state of the element and its engine objects. The owners in rawDic and the cameras
 * in CamDic are shared by the whole class, so previews must be destroyed before that state is
 * reset. The animated tests build on the same fixture with two clips of known length and also move
 * time forward to see when the end event comes.
 */
#include "framework/gui/controls/GUIRawImage.h"
#include "framework/gui/controls/CameraRef.h"
#include "framework/gui/controls/GUIRawImageChild.h"
#include "tests/framework/gui/controls/RawImageChildTestAccess.h"
#include "platform/engine/AnimationClip.h"
#include "framework/gui/controls/GUIRawImageModel.h"
#include "framework/model/CGameObject.h"
#include "framework/model/ModelPool.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Camera.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/RawImage.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SpriteMeshComponent.h"
#include "platform/engine/TrailRenderer.h"
#include "tables/scenes.h"
#include "tables/settings_game.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/framework/resource/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace CorvaFramework;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector3;

namespace
{

// These are resource keys, and an element's model name is the key as text: a preview named
// "191002" loads the hero bundle.
constexpr int32_t RawMatKey = 191001;
constexpr int32_t HeroKey = 191002;
constexpr int32_t PetKey = 191003;
// A row id of the avatar table, not a resource key; the tests that use it add a row that leads
// from 7 to HeroKey.
constexpr int32_t HeroModelId = 7;

int32_t Mask(eLayer layer)
{
    return LayerModule::LayerToMask(layer);
}

// Previews over the real resource and bundle modules: the raw-image material and two role models packed
// in bundles on disk.
class GUIRawImageTest : public ResourceTest::ResourceFixture
{
protected:
    void SetUp() override
    {
        ResourceTest::ResourceFixture::SetUp();
        // The material's shader is one with a preview form, so its replacement can be seen once
        // the material has loaded.
        AddBundle(RawMatKey, "UI/Mat/Raw", "Assets/ArtResource/Mat/raw.mat",
                  {{"material", "raw", "Customer/RoleAlpha"}});
        // Each line of the template text is an object path and a component: here a root "hero"
        // with a child "body" that has a mesh renderer. Tests look the child up by that name.
        AddBundle(HeroKey, "Role/Hero", "Assets/Role/hero_body.template",
                  {{"template", "hero", "hero|Transform\nhero/body|MeshRenderer"}});
        AddBundle(PetKey, "Role/Pet", "Assets/Role/pet.template",
                  {{"template", "pet", "pet|Transform\npet/tail|MeshRenderer"}});
        // Set before a preview is made, because previews load their material by this key. TearDown
        // puts it back to 0 for the tests that follow.
        UIElement::MatName::RawMat(RawMatKey);
    }
    void TearDown() override
    {
        // Previews go first, while the class state, the tables and the resource modules they hand
        // things back to are still there. Several tests have destroyed theirs already, so this
        // counts on a second Destroy doing nothing.
        for (const auto& raw : made)
        {
            raw->Destroy();
        }
        made.clear();
        GUIRawImage::ResetClassState();
        AvatarModelConfigDataPool::Instance().Clear();
        UIElement::MatName::RawMat(0);
        ResourceTest::ResourceFixture::TearDown();
    }

    // With w and h left at 0 the size follows the level. The preview is also kept in made, so a
    // test need not destroy it, even when it fails halfway.
    std::shared_ptr<GUIRawImage> Make(const std::string& name = std::to_string(HeroKey), int32_t lv = 2,
                                      int32_t w = 0, int32_t h = 0)
    {
        auto raw = GUIRawImage::CreateRawImage(false, "Raw", name, 0, 0, nullptr, lv, false, w, h);
        made.push_back(raw);
        return raw;
    }
    static eLayer LayerOf(const GUIRawImage& raw)
    {
        return LayerModule::MaskToLayer(raw.CameraCullingMask());
    }
    static int RefsOf(eLayer layer)
    {
        // A layer without a camera reads as 0. Where the camera's absence itself matters, the
        // tests look into CamDic directly.
        const auto found = GUIRawImage::CamDic().find(layer);
        return found == GUIRawImage::CamDic().end() ? 0 : found->second->RefCount();
    }
    bool ModelArrived(const GUIRawImageChild& child)
    {
        // False means the model did not come in time. Callers assert on it because they go on to
        // use Prefab(), which is null until then.
        return StepUntil([&] { return child.Prefab() != nullptr; });
    }

    std::vector<std::shared_ptr<GUIRawImage>> made;
    CorvaTest::CDebugCapture logs;
};

TEST_F(GUIRawImageTest, TheSizeAndTextureEdgeFollowTheLevel)
{
    struct Case
    {
        int32_t lv, w, h;
        int32_t width, height, edge;
    };
    // Levels 1 to 4 give 256, 512, 1024 and 2048, and a level outside them gives 512. As soon as
    // one of w and h is set, both are taken as given, so 300 and 0 stay 300x0, while the texture
    // edge still follows the level: 1024 for level 3.
    const Case cases[] = {
        {1, 0, 0, 256, 256, 256},    {2, 0, 0, 512, 512, 512}, {3, 0, 0, 1024, 1024, 1024},
        {4, 0, 0, 2048, 2048, 2048}, {0, 0, 0, 512, 512, 512}, {5, 0, 0, 512, 512, 512},
        {3, 300, 0, 300, 0, 1024},   {1, 40, 30, 40, 30, 256},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "lv " << c.lv << " " << c.w << "x" << c.h);
        auto raw = Make(std::to_string(HeroKey), c.lv, c.w, c.h);
        EXPECT_EQ(raw->Width(), c.width);
        EXPECT_EQ(raw->Height(), c.height);
        EXPECT_EQ(raw->imgSize(), c.edge);
        raw->AddToCamera();
        ASSERT_NE(raw->Camera(), nullptr);
        EXPECT_EQ(raw->Camera()->TargetTexture()->Width(), c.edge);
        // The layer is freed before the next case. Eight living previews would outnumber the four
        // layers and begin to share cameras.
        raw->Destroy();
    }
}

TEST_F(GUIRawImageTest, APreviewWithoutModelRendersNothingUntilItIsAddedToTheCamera)
{
    auto raw = Make("");
    ASSERT_NE(raw->RawImage(), nullptr);
    EXPECT_FALSE(raw->RawImage()->Enabled());
    // A culling mask of 0 is how a preview says that it is not rendering.
    EXPECT_EQ(raw->CameraCullingMask(), 0);
    EXPECT_EQ(raw->Camera(), nullptr);
    ASSERT_NE(raw->RootObj(), nullptr);
    // The root that carries the model is a separate object from the element's own, and it has to
    // outlive a scene change on its own account.
    EXPECT_NE(raw->RootObj(), raw->MainGo()->Go());
    EXPECT_TRUE(raw->RootObj()->SurvivesSceneLoad());

    // The material loads over several frames, so its shader can only be checked after stepping.
    ASSERT_TRUE(StepUntil([&] { return raw->RawImage()->GetMaterial() != nullptr; }));
    EXPECT_EQ(raw->RawImage()->GetMaterial()->ShaderName(), "Customer/RoleAlpha/Raw")
        << "the material's shader is swapped for its preview form";

    raw->AddToCamera();
    EXPECT_TRUE(raw->RawImage()->Enabled());
    EXPECT_EQ(raw->CameraCullingMask(), Mask(eLayer::RoleImage));
    ASSERT_NE(raw->Camera(), nullptr);
    EXPECT_EQ(raw->Camera()->CullingMask(), Mask(eLayer::RoleImage)) << "the camera sees only its layer";
    // The image shows the very texture the camera draws into; two textures of equal size would
    // leave the preview blank.
    EXPECT_EQ(raw->RawImage()->RenderTarget(), raw->Camera()->TargetTexture());
    EXPECT_EQ(raw->Camera()->GetSceneObject().Name(), "CameraRaw");
    EXPECT_FALSE(raw->Camera()->UseOcclusionCulling());
}

TEST_F(GUIRawImageTest, FourPreviewsOwnTheFourLayersAndAFifthTakesOverTheFirst)
{
    std::vector<std::shared_ptr<GUIRawImage>> raws;
    const eLayer expected[] = {eLayer::RoleImage, eLayer::RoleImage2, eLayer::RoleImage3, eLayer::RoleImage4};
    for (int i = 0; i < 4; ++i)
    {
        // Shown and ready with its model child, a preview renders from its creation.
        raws.push_back(Make());
        EXPECT_EQ(LayerOf(*raws[i]), expected[i]);
        EXPECT_EQ(RefsOf(expected[i]), 1);
        raws[i]->AddToCamera();
        EXPECT_EQ(RefsOf(expected[i]), 1) << "beginning again does nothing";
    }
    EXPECT_FALSE(logs.Contains("create to more rawimage"));

    // Made without a model, the fifth preview does not render on creation. The takeover and its
    // log line therefore come from the call below.
    raws.push_back(Make(""));
    raws[4]->AddCameraCullingMask(eLayer::RoleImage3);
    EXPECT_TRUE(logs.Contains("create to more rawimage ")) << "the layer argument does not matter";
    EXPECT_EQ(LayerOf(*raws[4]), eLayer::RoleImage);
    EXPECT_EQ(RefsOf(eLayer::RoleImage), 2) << "both now share the first layer's camera";
    EXPECT_EQ(raws[4]->Camera(), raws[0]->Camera());
    // The slot names the newcomer as owner, although the first preview still renders with the same
    // camera.
    EXPECT_EQ(GUIRawImage::rawDic()[0].second, raws[4]->Guid());

    raws[4]->Destroy();
    EXPECT_EQ(RefsOf(eLayer::RoleImage), 1);
    // Destroying the newcomer clears the slot and drops the count from 2 to 1. The first preview
    // keeps the camera alive without being named as owner.
    EXPECT_EQ(GUIRawImage::rawDic()[0].second, 0u);
    raws[1]->Destroy();
    EXPECT_EQ(GUIRawImage::CamDic().count(eLayer::RoleImage2), 0u)
        << "the last reference destroys the camera";
}

TEST_F(GUIRawImageTest, BeginningTwiceAndEndingWhenNotRenderingChangeNothing)
{
    auto raw = Make("");
    // Ending before any beginning must not create a camera entry or take a count below zero.
    GUIRawImage::DequeueRender(raw);
    EXPECT_TRUE(GUIRawImage::CamDic().empty());
    raw->AddToCamera();
    raw->AddToCamera();
    EXPECT_EQ(RefsOf(eLayer::RoleImage), 1);
    // The second slot is still free, so the repeated call did not claim another layer.
    EXPECT_EQ(GUIRawImage::rawDic()[1].second, 0u);

    // The count was 1, so this one call takes the camera away, empties the image and switches the
    // root off.
    GUIRawImage::DequeueRender(raw);
    EXPECT_EQ(raw->CameraCullingMask(), 0);
    EXPECT_TRUE(GUIRawImage::CamDic().empty());
    EXPECT_FALSE(raw->RawImage()->Enabled());
    EXPECT_FALSE(raw->RawImage()->HasTexture());
    EXPECT_FALSE(raw->RootObj()->ActiveSelf());
    GUIRawImage::DequeueRender(raw);
    EXPECT_EQ(raw->CameraCullingMask(), 0);
}

TEST_F(GUIRawImageTest, APreviewHiddenWithItsWindowLosesItsLayerToTheNextOne)
{
    std::vector<std::shared_ptr<GUIRawImage>> raws;
    for (int i = 0; i < 4; ++i)
    {
        raws.push_back(Make());
    }
    SceneObject* window = SceneObject::Create("Window");
    raws[2]->MainGo()->Go()->SetParent(window);
    // The parent object is switched off without a word to the element, so the third preview still
    // owns its layer when the next one asks.
    window->SetActive(false);

    // All four slots have owners here. The hidden owner is found and gives up its layer, so the
    // too-many log stays away and the first layer is not taken over.
    auto next = Make();
    EXPECT_FALSE(logs.Contains("create to more rawimage"));
    EXPECT_EQ(LayerOf(*next), eLayer::RoleImage3);
    EXPECT_EQ(raws[2]->CameraCullingMask(), 0);
    // One reference went back and one was added. Without the return the count would be 2 and the
    // camera would outlive its last user.
    EXPECT_EQ(RefsOf(eLayer::RoleImage3), 1) << "the stale owner's reference went back first";
}

TEST_F(GUIRawImageTest, PreviewsSharingALayerShareOneCameraAndTheLastShownGetsItsTexture)
{
    std::vector<std::shared_ptr<GUIRawImage>> raws;
    for (int i = 0; i < 4; ++i)
    {
        raws.push_back(Make(std::to_string(HeroKey), 2));
    }
    // The fifth preview takes over the first layer, this time with level 3, so a 512 and a 1024
    // texture meet on one camera.
    auto big = Make(std::to_string(HeroKey), 3);
    const auto camera = big->CameraRef();
    ASSERT_EQ(camera, raws[0]->CameraRef());
    // The camera keeps both textures but draws into one at a time: the big one now. The first
    // preview's image stays bound to its own 512 texture meanwhile.
    EXPECT_EQ(camera->rt().size(), 2u);
    EXPECT_EQ(camera->CameraComponent()->TargetTexture()->Width(), 1024);
    EXPECT_EQ(big->RawImage()->RenderTarget()->Width(), 1024);
    EXPECT_EQ(raws[0]->RawImage()->RenderTarget()->Width(), 512);

    // The first owner becomes visible again while the takeover holds its layer: the camera turns back.
    raws[0]->OnVisible(true);
    EXPECT_EQ(camera->CameraComponent()->TargetTexture()->Width(), 512);
}

TEST_F(GUIRawImageTest, CameraDataIsAppliedWhenRenderingBegins)
{
    auto raw = Make("");
    // The fields are position, rotation, orthographic, far plane, near plane, orthographic size
    // and field of view. Far comes before near: 100 and then 0.3.
    raw->CameraData("(0,1,-5),(0,0,0,1),false,100,0.3,1,30");
    EXPECT_EQ(raw->Camera(), nullptr) << "only stored while there is no camera";
    raw->AddToCamera();
    auto* camera = raw->Camera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetSceneObject().GetTransform().LocalPosition(), Vector3(0, 1, -5));
    EXPECT_EQ(camera->GetSceneObject().GetTransform().Rotation(), Platform::Engine::Quaternion::identity());
    EXPECT_FALSE(camera->orthographic);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 100.0f);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.3f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 1.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 30.0f);

    // A group of another count is skipped; the rest still applies.
    raw->CameraData("(9,9),(0,0,0,1),true,50,1,2,40");
    EXPECT_EQ(camera->GetSceneObject().GetTransform().LocalPosition(), Vector3(0, 1, -5));
    EXPECT_TRUE(camera->orthographic);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
}

TEST_F(GUIRawImageTest, TheRootAndTheCameraSurviveASceneLoad)
{
    auto raw = Make(std::to_string(HeroKey));
    const auto child = raw->Prefab();
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(ModelArrived(*child));
    ASSERT_NE(raw->Camera(), nullptr);
    // The address is kept to tell a model that survived from one that was loaded again after the
    // scene change.
    SceneObject* model = child->Prefab()->Go();

    auto load = Platform::Engine::SceneManager::LoadScene("Town");
    ASSERT_TRUE(StepUntil([&] { return load->IsDone(); }));
    ASSERT_NE(raw->RootObj(), nullptr);
    EXPECT_NE(raw->Camera(), nullptr);
    EXPECT_EQ(child->Prefab()->Go(), model) << "the model under the root is kept";
}

TEST_F(GUIRawImageTest, TheModelChildHangsUnderTheRootAndMovesIntoTheLayer)
{
    auto raw = Make(std::to_string(HeroKey));
    const auto child = raw->Prefab();
    ASSERT_NE(child, nullptr);
    // The child hangs under the root and not under the element's own object, so it lives and is
    // hidden together with the root.
    EXPECT_EQ(child->MainGo()->Go()->GetTransform().Parent(), &raw->RootObj()->GetTransform());
    EXPECT_TRUE(raw->IsInitialize()) << "a non-animated preview is ready once it has its child";
    EXPECT_EQ(LayerOf(*raw), eLayer::RoleImage) << "shown at once, so it renders";
    EXPECT_EQ(child->Layer(), eLayer::RoleImage);

    ASSERT_TRUE(ModelArrived(*child));
    const auto model = child->Prefab();
    EXPECT_EQ(model->Go()->GetTransform().Parent(), &child->MainGo()->Go()->GetTransform());
    // The model came after the child had its layer, so the layer must be passed on at arrival; the
    // camera would not see the model otherwise.
    EXPECT_EQ(model->Go()->Layer(), static_cast<int>(eLayer::RoleImage));
    EXPECT_TRUE(child->IsInitialize());
    EXPECT_EQ(model->LocalScale(), Vector3(0.7f, 0.7f, 0.7f));

    // Hiding through the element ends rendering and frees the layer. Showing it again begins anew,
    // and gets the same layer because nobody took it in between.
    raw->Visible(false);
    EXPECT_EQ(raw->CameraCullingMask(), 0);
    EXPECT_FALSE(raw->RootObj()->ActiveSelf());
    raw->Visible(true);
    EXPECT_EQ(LayerOf(*raw), eLayer::RoleImage);
    EXPECT_EQ(model->Go()->Layer(), static_cast<int>(eLayer::RoleImage));
}

TEST_F(GUIRawImageTest, DestroyingThePreviewGivesEverythingBack)
{
    auto raw = Make(std::to_string(HeroKey));
    const auto child = raw->Prefab();
    ASSERT_TRUE(ModelArrived(*child));
    ASSERT_NE(raw->Camera(), nullptr);
    // Object references read as null once their object is destroyed, where plain pointers would
    // dangle. The camera's must be taken before Destroy, after which the preview no longer leads
    // to it.
    Platform::Engine::ObjectRef<SceneObject> camera(&raw->Camera()->GetSceneObject());
    Platform::Engine::ObjectRef<SceneObject> root(raw->RootObj());
    Platform::Engine::ObjectRef<SceneObject> model(child->Prefab()->Go());

    raw->Destroy();
    // One step passes before the references are read, so that objects whose destruction waits for
    // the end of the frame are gone as well.
    Step();
    EXPECT_TRUE(GUIRawImage::CamDic().empty());
    for (const auto& [layer, owner] : GUIRawImage::rawDic())
    {
        EXPECT_EQ(owner, 0u) << static_cast<int>(layer);
    }
    EXPECT_EQ(camera.Get(), nullptr);
    EXPECT_EQ(root.Get(), nullptr);
    EXPECT_EQ(model.Get(), nullptr);
    EXPECT_EQ(UIElement::Elements().count(child->Guid()), 0u);
    EXPECT_FALSE(logs.Contains("Resoure leak"));
}

TEST_F(GUIRawImageTest, RenamingTheModelReplacesIt)
{
    auto raw = Make(std::to_string(HeroKey));
    const auto child = raw->Prefab();
    ASSERT_TRUE(ModelArrived(*child));
    Platform::Engine::ObjectRef<SceneObject> hero(child->Prefab()->Go());

    CorvaFramework::GUIRawImageChildTestAccess::PrefabName(*child, std::to_string(HeroKey));
    EXPECT_NE(child->Prefab(), nullptr) << "the same name does nothing";
    // The old model is let go at once, so Prefab() is null until the new one arrives; callers
    // cannot count on a model right after a rename.
    CorvaFramework::GUIRawImageChildTestAccess::PrefabName(*child, std::to_string(PetKey));
    EXPECT_EQ(child->Prefab(), nullptr);
    ASSERT_TRUE(ModelArrived(*child));
    // The object is named after its resource key, not after the "pet" root in the template. The
    // child "tail" shows that it really is the other model.
    EXPECT_EQ(child->Prefab()->Go()->Name(), std::to_string(PetKey));
    EXPECT_NE(child->Prefab()->Go()->FindChild("tail"), nullptr);
    Step();
    EXPECT_EQ(hero.Get(), nullptr);
}

TEST_F(GUIRawImageTest, RenamingAModelStillOnItsWayKeepsWhatWasAskedForIt)
{
    auto raw = Make("");
    auto child = GUIRawImageChild::CreateRawImageChild(false, "Hero", std::to_string(HeroKey), 0, 0, raw);
    // Both the effect and the clip are asked for before there is a model to put them on, so they
    // can only be recorded. "191099,2" becomes one entry whose second part holds two items.
    child->UpdateRoleParticleEffect("191099,2");
    child->AnimationName("191098");
    ASSERT_EQ(child->Prefab(), nullptr) << "the hero is still loading";

    CorvaFramework::GUIRawImageChildTestAccess::PrefabName(*child, std::to_string(PetKey));
    ASSERT_EQ(child->m_ParticleIDMap.size(), 1u) << "nothing hung on a model yet, so nothing is torn down";
    EXPECT_EQ(child->m_ParticleIDMap.front().second.size(), 2u);
    EXPECT_EQ(child->AnimationName(), "191098");

    ASSERT_TRUE(ModelArrived(*child));
    EXPECT_EQ(child->Prefab()->Go()->Name(), std::to_string(PetKey)) << "the late hero is not taken";
    Step();
    // A taken model is renamed to its key, so an instance that was loaded and then dropped would
    // show up as a scene root still called "hero".
    for (SceneObject* root : Platform::Engine::SceneManager::RootObjects())
    {
        EXPECT_NE(root->Name(), "hero") << "the late hero went back";
    }
}

// A clip no longer asked for does nothing: no effect backlog, no switches applied again.
TEST_F(GUIRawImageTest, AClipArrivalNoLongerAskedForDoesNothing)
{
    auto raw = Make("");
    auto child = GUIRawImageChild::CreateRawImageChild(false, "Hero", std::to_string(HeroKey), 0, 0, raw);
    ASSERT_TRUE(ModelArrived(*child));
    SceneObject* body = child->Prefab()->Go()->FindChild("body");
    ASSERT_NE(body, nullptr);
    child->SetRoleParticleEffectVisible("/", true, "body");
    EXPECT_FALSE(body->ActiveSelf());

    // Switched on by hand, the body serves as the probe: if the arrival below applied the recorded
    // switches again, it would be turned off.
    body->SetActive(true);
    // No CacheAnimation call asked for 191097, so the child has no entry waiting for this arrival.
    child->OnResoure("191097", EngineAsset{});
    EXPECT_TRUE(body->ActiveSelf()) << "a clip nobody asked for";
}

TEST_F(GUIRawImageTest, ClipsFromTheClipPoolPlayWhenAskedForAndGoBackOtherwise)
{
    auto raw = Make("");
    auto child = GUIRawImageChild::CreateRawImageChild(false, "Hero", std::to_string(HeroKey), 0, 0, raw);
    ASSERT_TRUE(ModelArrived(*child));
    // Asking for 191098 makes the entry that marks the clip as wanted; 191097 gets none and is the
    // stray one.
    child->CacheAnimation("191098");
    auto asked = Platform::Engine::AnimationClip::FromText("x", "length=0.5");
    auto stray = Platform::Engine::AnimationClip::FromText("y", "length=0.5");
    // The request ids are set by hand to match the last argument of the two arrivals. Each arrival
    // has to remove its id, also when its clip is turned away.
    child->m_ClipPoolRequests = {5, 6};
    child->OnCreateAnimationClip(191098, asked, {}, 5);
    child->OnCreateAnimationClip(191097, stray, {}, 6);
    EXPECT_TRUE(child->m_ClipPoolRequests.empty());
    EXPECT_EQ(child->m_AnimationDic.at(191098), asked);
    // The clip takes its key as name, "x" becoming "191098", because clips are played and looked
    // up under that name.
    EXPECT_EQ(asked->name, "191098");
    EXPECT_FALSE(stray->IsAlive()) << "a clip not asked for goes back to the pool, which destroys a stranger";
}

TEST_F(GUIRawImageTest, AModelChildNeedsARawImageParent)
{
    EXPECT_EQ(GUIRawImageChild::CreateRawImageChild(false, "C", std::to_string(HeroKey), 0, 0, nullptr),
              nullptr);
    auto plain = UIElement::Create<UIElement>("Plain", nullptr, 0, 0, 0, 0, false);
    // A parent of the wrong element type is refused in the same way as a missing one: the factory
    // returns null, so callers have to check.
    EXPECT_EQ(GUIRawImageChild::CreateRawImageChild(false, "C", "", 0, 0, plain), nullptr);
    // This element is not in made, so TearDown would not destroy it.
    plain->Destroy();
}

TEST_F(GUIRawImageTest, TheModelViewChoosesItsModelFromTheAvatarTable)
{
    auto row = std::make_shared<AvatarModelConfig>();
    row->ID = HeroModelId;
    row->ResKey = HeroKey;
    row->AssetPath = "Assets/Role/hero_body.template";
    AvatarModelConfigDataPool::Instance().Add(HeroModelId, row);

    auto view =
        GUIRawImageModel::CreateRawImageModel(false, "Model", HeroModelId, 0, 0, nullptr, 3, false, 0, 0);
    made.push_back(view);
    EXPECT_EQ(view->Width(), 1024);
    const auto child = view->Prefab();
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(view->IsInitialize());
    EXPECT_EQ(child->m_LastModelId, HeroModelId);
    EXPECT_EQ(child->PrefabName(), std::to_string(HeroKey));
    // Both skin paths are known before the model has arrived. They come from the file name in the
    // row's AssetPath: "hero_body" gives "hero" and "hero_head".
    EXPECT_EQ(child->m_MainSkinPath, "hero");
    EXPECT_EQ(child->m_HeadSkinPath, "hero_head");
    ASSERT_TRUE(ModelArrived(*child));
    EXPECT_EQ(child->Prefab()->Go()->Layer(), static_cast<int>(LayerOf(*view)));

    // Model id 0 makes no child. Level 5 is out of range, so the texture edge is 512, while the
    // given width of 300 leaves the height at 0.
    auto none = GUIRawImageModel::CreateRawImageModel(false, "Empty", 0, 0, 0, nullptr, 5, false, 300, 0);
    made.push_back(none);
    EXPECT_EQ(none->Prefab(), nullptr);
    EXPECT_EQ(none->Width(), 300);
    EXPECT_EQ(none->Height(), 0);
    EXPECT_EQ(none->imgSize(), 512);

    auto unknown = GUIRawImageModel::CreateRawImageModel(false, "Unknown", 99, 0, 0, nullptr, 1, false, 0, 0);
    made.push_back(unknown);
    // Unlike id 0, an id without a row still makes a child that remembers it, so code that finds a
    // child cannot conclude that a model will come.
    ASSERT_NE(unknown->Prefab(), nullptr);
    EXPECT_EQ(unknown->Prefab()->m_LastModelId, 99);
    EXPECT_EQ(unknown->Prefab()->PrefabName(), "") << "no row: the id is kept and nothing loads";
}

} // namespace

namespace
{

// A model child that makes no scene object of its own.
class HollowChild : public GUIRawImageChild
{
public:
    // Leaving out the base call is the point: the base would make the scene object whose absence
    // the next test needs.
    void OnCreate(int32_t, int32_t, int32_t, int32_t) override {}
};

TEST_F(GUIRawImageTest, AModelChildWithoutSceneObjectIsDestroyedInsteadOfAdded)
{
    auto raw = Make("");
    // Create still returns the element, although its parent refused and destroyed it while it was
    // being added. The shared pointer keeps it readable for the checks below.
    auto hollow = UIElement::Create<HollowChild>("Hollow", raw, 0, 0, 0, 0, false);
    EXPECT_TRUE(logs.Contains("child 没有实例化"));
    EXPECT_TRUE(hollow->IsDestroy());
    EXPECT_EQ(raw->GetChildCount(), 0);
    EXPECT_EQ(UIElement::Elements().count(hollow->Guid()), 0u);
}

TEST_F(GUIRawImageTest, APooledModelArrivesInTheLayerAndGoesBackToThePool)
{
    auto raw = Make("");
    // Rendering begins before the child exists, so the child has to fetch the layer when it is
    // made instead of being told later.
    raw->AddToCamera();
    auto child =
        GUIRawImageChild::CreateRawImageChildWithPool(false, "Pooled", std::to_string(HeroKey), 0, 0, raw);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Layer(), eLayer::RoleImage) << "a child made while rendering takes the layer at once";
    // The id is nonzero while the pool request is pending and returns to 0 on arrival, so it tells
    // whether there is still a request to cancel.
    EXPECT_NE(child->prefabCallBackId, 0u);
    ASSERT_TRUE(ModelArrived(*child));
    EXPECT_EQ(child->prefabCallBackId, 0u);
    SceneObject* model = child->Prefab()->Go();
    EXPECT_EQ(model->Layer(), static_cast<int>(eLayer::RoleImage));
    EXPECT_TRUE(ModelPool::Has(HeroKey, model));

    raw->Destroy();
    // The child lets go of the model, but the object itself lives on in the pool. That is why the
    // plain pointer can still be read on the next line.
    EXPECT_EQ(child->Prefab(), nullptr);
    EXPECT_FALSE(model->ActiveSelf()) << "handed back to the pool, not destroyed";
}

TEST_F(GUIRawImageTest, AModelBecomingReadyDropsTheTrailsItDrewWhileBeingSetUp)
{
    constexpr int32_t SwordKey = 191004;
    // The blade has no line of its own; it exists as part of the path to the streak, which is
    // found below by the same path.
    AddBundle(SwordKey, "Role/Sword", "Assets/Role/sword.template",
              {{"template", "sword", "sword|Transform\nsword/blade/streak|TrailRenderer"}});
    auto raw = Make("");
    auto child = GUIRawImageChild::CreateRawImageChild(false, "Sword", std::to_string(SwordKey), 0, 0, raw);
    ASSERT_TRUE(ModelArrived(*child));
    ASSERT_TRUE(child->IsInitialize());
    auto* trail =
        child->Prefab()->Go()->FindChild("blade/streak")->GetComponent<Platform::Engine::TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    // Exactly one clearing is expected. The child is not animated, so it is ready with its model's
    // arrival and the trails are dropped at that moment.
    EXPECT_EQ(trail->ClearCount(), 1);
}

TEST_F(GUIRawImageTest, DraggingTurnsTheModelAboutItsVerticalAxis)
{
    auto raw = Make();
    const auto child = raw->Prefab();
    ASSERT_TRUE(ModelArrived(*child));
    Platform::Engine::PointerEventData drag;
    drag.delta = {30.0f, 5.0f};
    EXPECT_TRUE(raw->OnDrag(Platform::Runtime::Boxed(), &drag));
    const Vector3 angles = child->Prefab()->Go()->GetTransform().localEulerAngles();
    // A drag of 30 to the right turns the model by -30 degrees, which reads as 330. The 5 upwards
    // must leave the x angle alone.
    EXPECT_NEAR(angles.y, 330.0f, 1e-3f);
    EXPECT_NEAR(angles.x, 0.0f, 1e-3f);
    EXPECT_TRUE(raw->OnDrag(Platform::Runtime::Boxed(), nullptr)) << "no event: nothing turns";
}

} // namespace

namespace
{

constexpr int32_t StandKey = 191010; // a 2-second clip
constexpr int32_t WaveKey = 191011;  // a 1-second clip

TEST_F(GUIRawImageTest, TheShaderWalksTurnSpriteMeshAndRendererMaterialsToPreviewShaders)
{
    using Platform::Engine::Material;
    using Walk = void (*)(SceneObject*);
    // The preview and its model child each have their own shader walk with the same signature, so
    // one body checks that the two behave alike.
    for (const auto& [name, walk] :
         {std::pair<const char*, Walk>{"preview", &GUIRawImage::ReplaceShader},
          std::pair<const char*, Walk>{"model child", &GUIRawImageChild::ReplaceShader}})
    {
        SCOPED_TRACE(name);
        auto* root = SceneObject::Create("Model");
        auto* wing = SceneObject::Create("Wing");
        wing->GetTransform().SetParent(&root->GetTransform());
        auto bone = std::make_shared<Material>("bone", "Sprites/Default");
        auto skin = std::make_shared<Material>("skin", "Customer/RoleAlpha");
        auto plain = std::make_shared<Material>("plain", "Standard");
        wing->AddComponent<Platform::Engine::SpriteMeshComponent>()->SetSharedMaterials({bone, plain});
        // The null entry stands for an empty material slot, which the walk has to pass over. The
        // sprite mesh sits on the child object, so the walk must also go down the hierarchy.
        root->AddComponent<Platform::Engine::MeshRenderer>()->SetSharedMaterials({skin, nullptr});

        walk(root);
        EXPECT_EQ(bone->ShaderName(), "Sprites/Default/Raw");
        EXPECT_EQ(skin->ShaderName(), "Customer/RoleAlpha/Raw");
        EXPECT_EQ(plain->ShaderName(), "Standard") << "a shader without a preview form stays";
        // Destroyed at once, because the loop steps no frames and builds the same objects again
        // for the second walk.
        Platform::Engine::Object::DestroyImmediate(root);
    }
}

// Adds what an animated model needs on top of the previews: two clip bundles, the avatar row for
// the model, and an animation row that leads from a movement number to a clip's key.
class GUIRawImageAnimationTest : public GUIRawImageTest
{
protected:
    void SetUp() override
    {
        GUIRawImageTest::SetUp();
        AddBundle(StandKey, "Role/Anim/Stand", "Assets/Role/stand.anim",
                  {{"clip", "stand", "name=stand\nlength=2\n"}});
        AddBundle(WaveKey, "Role/Anim/Wave", "Assets/Role/wave.anim",
                  {{"clip", "wave", "name=wave\nlength=1\n"}});
        auto avatar = std::make_shared<AvatarModelConfig>();
        avatar->ID = HeroModelId;
        avatar->ResKey = HeroKey;
        avatar->AssetPath = "Assets/Role/hero.template";
        AvatarModelConfigDataPool::Instance().Add(HeroModelId, avatar);
        auto row = std::make_shared<RoleAnimConfig>();
        row->ModelID = HeroModelId;
        // Movement STAND_W1 leads to the standing clip and 4 to the wave. The tests ask for them
        // as PlayAnimation(0) and PlayAnimation(4).
        for (const auto& [movement, key] : {std::pair{eRoleMovement::STAND_W1, StandKey},
                                            std::pair{static_cast<eRoleMovement>(4), WaveKey}})
        {
            auto data = std::make_shared<RoleAnimData>();
            data->MovementType = movement;
            data->ResKey = key;
            row->AnimData.push_back(data);
        }
        RoleAnimConfigDataPool::Instance().Add(HeroModelId, row);
    }
    void TearDown() override
    {
        // The base TearDown clears the avatar table but not this one, which would otherwise leak
        // its row into later tests.
        RoleAnimConfigDataPool::Instance().Clear();
        GUIRawImageTest::TearDown();
    }
};

TEST_F(GUIRawImageAnimationTest, AnAnimatedModelIsReadyOnlyOnceItsStandingClipLoopsAsTheDefault)
{
    auto view =
        GUIRawImageModel::CreateRawImageModel(true, "Hero", HeroModelId, 0, 0, nullptr, 2, false, 0, 0);
    made.push_back(view);
    const auto child = view->Prefab();
    ASSERT_NE(child, nullptr);
    // Nothing has loaded yet. The name is set at once and the clip gets an entry in
    // m_AnimationDic, which also keeps the second request below from loading it twice.
    view->PlayAnimation(0);
    EXPECT_EQ(child->AnimationName(), std::to_string(StandKey));
    EXPECT_EQ(child->m_AnimationDic.count(StandKey), 1u);
    child->CacheAnimation(std::to_string(StandKey));
    EXPECT_EQ(child->m_AnimationDic.size(), 1u) << "a pending clip is requested once";
    EXPECT_FALSE(child->IsInitialize()) << "an animated model waits for its model and clip";

    // Readiness needs both the model and the clip, which may arrive in either order, so the test
    // waits for the child's own flag instead of for one of them.
    ASSERT_TRUE(StepUntil([&] { return child->IsInitialize(); }));
    auto* animation = child->Prefab()->Go()->GetComponent<Platform::Engine::Animation>();
    ASSERT_NE(animation, nullptr);
    EXPECT_FALSE(animation->AnimatePhysics());
    EXPECT_EQ(animation->CullingType(), Platform::Engine::AnimationCullingType::BasedOnRenderers);
    ASSERT_NE(animation->Clip(), nullptr);
    // The name is the clip's key and not the "stand" from the bundle; IsPlaying and GetState must
    // be asked with the key too.
    EXPECT_EQ(animation->Clip()->name, std::to_string(StandKey));
    EXPECT_TRUE(animation->IsPlaying(std::to_string(StandKey)));
    EXPECT_EQ(animation->GetState(std::to_string(StandKey))->wrapMode, Platform::Engine::WrapMode::Loop);

    view->PlayAnimation(4);
    // The state appears only once the wave clip has loaded and been added to the animation, so its
    // wrap mode cannot be read any earlier.
    ASSERT_TRUE(StepUntil([&] { return animation->GetState(std::to_string(WaveKey)) != nullptr; }));
    EXPECT_EQ(animation->GetState(std::to_string(WaveKey))->wrapMode, Platform::Engine::WrapMode::Once);
    EXPECT_EQ(animation->Clip()->name, std::to_string(StandKey))
        << "a single wave does not become the default";

    view->Destroy();
    EXPECT_FALSE(logs.Contains("Resoure leak")) << "the clips went back with the model";
}

TEST_F(GUIRawImageAnimationTest, NamingAClipStillOnItsWayLoadsTheWaitingEffects)
{
    constexpr int32_t GlowKey = 191099; // an effect without particle row: its resource key
    AddBundle(GlowKey, "Role/Fx/Glow", "Assets/Role/glow.template", {{"template", "glow", "glow|Transform"}});
    auto raw = Make("");
    auto child = GUIRawImageChild::CreateRawImageChild(false, "Hero", std::to_string(HeroKey), 0, 0, raw);
    child->UpdateRoleParticleEffect(std::to_string(GlowKey) + ",1");
    EXPECT_TRUE(child->m_EffectObjs.empty()) << "recorded only while not ready";
    ASSERT_TRUE(ModelArrived(*child));
    ASSERT_TRUE(child->IsInitialize());
    EXPECT_TRUE(child->m_EffectObjs.empty()) << "a model arrival loads no effects";

    child->CacheAnimation(std::to_string(StandKey));
    // An entry with a null clip means asked for but not here yet, while no entry means never asked
    // for. The next call depends on the first of these.
    ASSERT_EQ(child->m_AnimationDic.at(StandKey), nullptr) << "the clip is still on its way";
    // Naming the clip is what starts the recorded effects, and it does not wait for the clip. One
    // effect object is listed at once and filled in when its load ends.
    child->AnimationName(std::to_string(StandKey));
    ASSERT_EQ(child->m_EffectObjs.size(), 1u);
    EXPECT_TRUE(StepUntil([&] { return child->m_EffectObjs.begin()->second != nullptr; }));
}

TEST_F(GUIRawImageAnimationTest, AFailedEffectLoadCountsAsLoadedAndIsNotAskedForAgain)
{
    constexpr int32_t MissingKey = 191095; // an effect without particle row and without bundle
    auto raw = Make("");
    auto child = GUIRawImageChild::CreateRawImageChild(false, "Hero", std::to_string(HeroKey), 0, 0, raw);
    child->UpdateRoleParticleEffect(std::to_string(MissingKey) + ",1");
    ASSERT_TRUE(ModelArrived(*child));
    child->CacheAnimation(std::to_string(StandKey));
    child->AnimationName(std::to_string(StandKey));
    ASSERT_EQ(child->m_EffectObjs.size(), 1u);
    // Even a failed load must fill the entry. Left null, it would look like a load still under
    // way.
    ASSERT_TRUE(StepUntil([&] { return child->m_EffectObjs.begin()->second != nullptr; }))
        << "an empty object stands for the failed load";
    const auto standIn = child->m_EffectObjs.begin()->second;
    // The clip has to be here first, so that asking for it again below finds it loaded and goes
    // straight to the arrival step.
    ASSERT_TRUE(StepUntil([&] { return child->m_AnimationDic.at(StandKey) != nullptr; }));
    child->CacheAnimation(std::to_string(StandKey)); // the clip again: the arrival's effect step runs
    Step(3);
    ASSERT_EQ(child->m_EffectObjs.size(), 1u);
    // The pointer is compared, not just the count: a second request would put null or another
    // object in the entry.
    EXPECT_EQ(child->m_EffectObjs.begin()->second, standIn) << "not asked for again";
}

TEST_F(GUIRawImageAnimationTest, PlayingBeforeAModelIdIsSetDoesNothing)
{
    auto view = GUIRawImageModel::CreateRawImageModel(true, "None", 0, 0, 0, nullptr, 2, false, 0, 0);
    made.push_back(view);
    view->PlayAnimation(0);
    EXPECT_EQ(view->Prefab(), nullptr);
    auto raw = Make("");
    auto child = GUIRawImageChild::CreateRawImageChild(true, "Bare", "", 0, 0, raw);
    // This child is animated but has no model id, so there is no animation row to look in. The
    // call must leave the clip list and the name untouched.
    child->PlayAnimation(0);
    EXPECT_TRUE(child->m_AnimationDic.empty());
    EXPECT_EQ(child->AnimationName(), "");
}

} // namespace

namespace
{

// Counts the animation end events the element hears.
class CountingChild : public GUIRawImageChild
{
public:
    int ends = 0;
    bool OnAnimationCallBack(const Platform::Runtime::Boxed& key) override
    {
        ++ends;
        // The base still handles the event, so counting does not change how the child behaves.
        return GUIRawImageChild::OnAnimationCallBack(key);
    }
};

TEST_F(GUIRawImageAnimationTest, TheEndEventFollowsOneClipLengthOrComesEarlierForAWave)
{
    auto raw = Make("");
    // Made through the generic Create, because the child's own factory would make the base class
    // and count nothing. It also starts without a model, which SetModelID then chooses.
    auto child = UIElement::Create<CountingChild>("Hero", raw, 0, 0, 0, 0, false);
    child->SetModelID(HeroModelId);
    ASSERT_TRUE(ModelArrived(*child));
    child->PlayAnimation(0);
    auto* animation = child->Prefab()->Go()->GetComponent<Platform::Engine::Animation>();
    // Waiting until the clip really plays keeps its loading time out of the measured time; the end
    // event is timed from the play.
    ASSERT_TRUE(StepUntil([&] { return animation->IsPlaying(std::to_string(StandKey)); }));
    // The two advances bracket the two-second clip: nothing after 1900 ms, and one event after
    // 2100.
    Advance(1900);
    EXPECT_EQ(child->ends, 0);
    Advance(200);
    EXPECT_EQ(child->ends, 1) << "after the two-second standing clip";

    child->PlayAnimation(4);
    ASSERT_TRUE(StepUntil([&] { return animation->IsPlaying(std::to_string(WaveKey)); }));
    // The wave's event is due at 1000 - 400 = 600 ms, so 500 is too early and 700 is past it. The
    // 100 ms on each side leave room for the frames spent in StepUntil.
    Advance(500);
    EXPECT_EQ(child->ends, 1);
    Advance(200);
    EXPECT_EQ(child->ends, 2) << "0.4 seconds before the one-second wave ends";
}

} // namespace
