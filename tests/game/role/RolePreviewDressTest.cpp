// A role preview of the GUI dressed through the role helpers: weapons with their effect, a wing with its
// upgrade effects, dye plans and particle effects, over real bundles, the real resource module and model
// pool and a real LuaJIT state answering the table-reading script functions.

#include "framework/gui/controls/CameraRef.h"
#include "framework/gui/controls/GUIRawImage.h"
#include "framework/gui/controls/GUIRawImageChild.h"
#include "tests/framework/gui/controls/RawImageChildTestAccess.h"
#include "framework/gui/controls/GUIRawImageChildHooks.h"
#include "game/role/RoleServices.h"
#include "tests/game/role/RoleModelTestSupport.h"

#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/Modules.h"
#include "framework/lua/LuaModule.h"
#include "framework/model/ModelObject.h"
#include "framework/model/ParticleCGameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SkinnedMeshRenderer.h"
#include "tables/items.h"
#include "tables/settings_framework.h"

namespace
{

using namespace RoleModelTesting;
using CorvaFramework::eLayer;
using CorvaFramework::GUIRawImage;
using CorvaFramework::GUIRawImageChild;
using Platform::Engine::SceneObject;

// Model id 3 keys the avatar config row and the bone row alike, while the bundle is filed under
// Key(kBase); a new base model needs all three entries.
constexpr int kBase = 3;
// The ids form a chain: item 801 has an equip row whose Model1 is 9, and weapon row 9 names part
// bundle 811. The second item runs the same way through 10 to 812. A broken link leaves the
// preview without a weapon.
constexpr uint16_t kItem = 801;
constexpr int32_t kWeaponModel = 9;
constexpr int32_t kWeaponPart = 811;
constexpr int32_t kSecondItem = 802;
constexpr int32_t kSecondModel = 10;
constexpr int32_t kSecondPart = 812;
// 7001 is the id of a particle row and 821 the resource key that row leads to. Tests pass the row
// id, never the key.
constexpr uint64_t kWeaponEffect = 7001;
constexpr int32_t kWeaponEffectKey = 821;
// These two must equal the texts "401" and "502" that the script below answers, because the
// bundles are filed under the numbers parsed from those texts.
constexpr int32_t kWing = 401;
constexpr int32_t kGradeOnWing = 502;
// This key gets no particle row, so the role effect has to be found by using the number itself as
// the resource key.
constexpr int32_t kRoleEffectKey = 831;
// The path is relative to the model's root: the bundle lists it behind "m/", while FindChild and
// the bone rows take it bare.
const std::string kSpine = "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1";

// Wing 20 is resource 401; every grade above 0 shows resource 502 on it; wing 21 answers a text.
constexpr const char* kReadTableUtil = R"lua(
ReadTableUtil = {}
function ReadTableUtil.GetWingResIdByWingId(id) return id == 20 and "401" or (id == 21 and "4x1" or "0") end
function ReadTableUtil.GetWingUpgradeResId2(grade) return grade > 0 and "502" or "0" end
)lua";

// Registration happens in a constructor so that, as the first base class, it is done before the
// constructor and SetUp of RoleModelFixture run. Swapping the two bases would register the script
// module too late for anything the fixture creates.
struct ScriptModuleRegistration
{
    ScriptModuleRegistration()
    {
        CorvaFramework::FrameworkFactory::RegisterModule<CorvaFramework::LuaModule>(
            "CorvaFramework.LuaModule");
    }
};

// Each test starts from the same tables and bundles and differs only in what it asks of the
// preview. Loads finish over several steps, so tests wait with StepUntil for a visible result
// before they look at objects.
class RolePreviewDressTest : private ScriptModuleRegistration, public RoleModelFixture
{
protected:
    void SetUp() override
    {
        RoleModelFixture::SetUp();
        CorvaGame::InstallRolePreviewHooks();
        CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script();
        ASSERT_NE(lua, nullptr);
        // Start is a coroutine, so the Lua state is not there when StartRoutine returns. The wait
        // below must come before LoadString, which needs a state to define the table in.
        CorvaFramework::CoroutineUtility::Instance()->StartRoutine([lua]() -> Platform::Routine
                                                                   { co_await lua->Start(); });
        ASSERT_TRUE(StepUntil([lua] { return lua->GetMainState() != nullptr; }));
        ASSERT_TRUE(lua->LoadString(kReadTableUtil, "ReadTableUtil"));

        // The base model: body and head skins, a right hand, a built-in wing on the spine and two
        // effect switches under its root.
        AddBundle(
            Key(kBase), "Role/M3", "Assets/Role/role_3.template",
            {{"template", "m",
              "m|Transform\nm/role|SkinnedMeshRenderer\nm/role_head|SkinnedMeshRenderer\nm/" + kSpine +
                  "/wing|Transform\nm/" + kSpine + "/R Hand|Transform\nm/fx_a|Transform\nm/fx_b|Transform"}});
        // The config row ties model id 3 to the bundle just added; the asset path has to match the
        // bundle's word for word.
        auto config = std::make_shared<AvatarModelConfig>();
        config->ID = kBase;
        config->ResKey = Key(kBase);
        config->AssetPath = "Assets/Role/role_3.template";
        AvatarModelConfigDataPool::Instance().Add(kBase, config);
        AddBones(kBase, {{eModelBoneType::Spine1, kSpine}, {eModelBoneType::R_Hand, kSpine + "/R Hand"}});
        AddWeapon(kItem, kWeaponModel, kWeaponPart);
        AddWeapon(kSecondItem, kSecondModel, kSecondPart);
        // The children are named by movement number: "0" is the one that has to show while the
        // role stands, "-1" the one that has to stay off.
        AddBundle(kWeaponEffectKey, "Effect/E", "Assets/Effect/e.template",
                  {{"template", "e", "e|ParticleSystem\ne/0|Transform\ne/-1|Transform"}});
        auto effect = std::make_shared<ParticleCfg>();
        effect->Id = kWeaponEffect;
        effect->ResKey = kWeaponEffectKey;
        ParticleCfgDataPool::Instance().Add(kWeaponEffect, effect);
        const std::string root = "w/wing_401";
        AddBundle(kWing, "Wing/W", "Assets/Wing/wing.template",
                  {{"template", "w", "w|SkinnedMeshRenderer\nw/lh\nw/rh\n" + root + "/chibang"}});
        // The wing's bone row puts the first effect on its left hand, so the second keeps its path.
        AddBones(kWing, {{eModelBoneType::L_Hand, "lh"}, {eModelBoneType::R_Hand, "rh"}});
        AddBundle(kGradeOnWing, "Wing/G2", "Assets/Wing/g2.template",
                  {{"template", "t", "t|ParticleSystem"}});
        AddBundle(kRoleEffectKey, "Effect/R", "Assets/Effect/r.template",
                  {{"template", "r", "r|ParticleSystem\nr/inner|ParticleSystem"}});
    }

    void TearDown() override
    {
        // The order matters: the images go first, while pools, hooks and the script module still
        // exist for their tear-down, and the step lets delayed destruction finish. Only then are
        // the class state and tables emptied.
        for (const auto& raw : made)
        {
            raw->Destroy();
        }
        made.clear();
        Step();
        GUIRawImage::ResetClassState();
        // Hooks and data pools are shared by the whole process, so whatever stayed in them would
        // reach the next test.
        CorvaFramework::GUIRawImageChildHooks::Current() = {};
        WeaponDataPool::Instance().Clear();
        itemDataPool::Instance().Clear();
        item_equipDataPool::Instance().Clear();
        ModelBoneConfigDataPool::Instance().Clear();
        ParticleCfgDataPool::Instance().Clear();
        CorvaFramework::ModelObject::Clear();
        RoleModelFixture::TearDown();
        // The counterpart of the registration in the base class constructor. It comes after the
        // fixture's own TearDown, so the module type stays registered until the fixture has
        // finished with it.
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.LuaModule");
    }

    // Writes one row per model holding its whole bone list, so a model's bones are passed in a
    // single call. Node paths are relative to that model's root.
    void AddBones(int model, const std::vector<std::pair<eModelBoneType, std::string>>& entries)
    {
        auto row = std::make_shared<ModelBoneConfig>();
        row->MathModelID = model;
        for (const auto& [type, path] : entries)
        {
            auto bone = std::make_shared<ModelBone>();
            bone->BoneType = type;
            bone->NodePath = path;
            row->BoneData.push_back(bone);
        }
        ModelBoneConfigDataPool::Instance().Add(model, row);
    }

    // An equipment item whose one-part weapon hangs in the right hand.
    void AddWeapon(uint16_t itemId, int32_t weaponModel, int32_t partKey)
    {
        auto item = std::make_shared<::item>();
        item->Id = itemId;
        itemDataPool::Instance().Add(itemId, item);
        auto equip = std::make_shared<item_equip>();
        equip->Id = itemId;
        // Model1 is the link from the equipment to the weapon table and must equal the ID of the
        // row added below.
        equip->Model1 = weaponModel;
        item_equipDataPool::Instance().Add(itemId, equip);
        AddBundle(partKey, "Weapon/W" + std::to_string(partKey),
                  "Assets/Weapon/w" + std::to_string(partKey) + ".template",
                  {{"template", "w", "w|Transform\nw/blade|MeshRenderer"}});
        auto row = std::make_shared<Weapon>();
        row->ID = weaponModel;
        // The weapon pool takes two keys, model and part. A single row with ID2 1 gives a weapon
        // of one part, which is why the tests wait for mWeapon.size() == 1.
        row->ID2 = 1;
        row->BoneType = eModelBoneType::R_Hand;
        row->ResKey = partKey;
        WeaponDataPool::Instance().Add(weaponModel, row->ID2, row);
    }

    // A rendering preview of the base model.
    std::shared_ptr<GUIRawImageChild> Preview()
    {
        // The image is recorded in made at once, so TearDown destroys it even when an assertion
        // ends the test early. The child is attached after AddToCamera, and SetModelID comes last,
        // once the child has its parent.
        auto raw = GUIRawImage::CreateRawImage(false, "Raw", "", 0, 0, nullptr, 2, false, 0, 0);
        made.push_back(raw);
        raw->AddToCamera();
        auto child = GUIRawImageChild::CreateRawImageChild(false, "Hero", "", 0, 0, raw);
        raw->Prefab(child);
        child->SetModelID(kBase);
        return child;
    }
    // Null means the model has not arrived yet; tests poll this after Preview(), which returns
    // without waiting for the load.
    static SceneObject* Model(const GUIRawImageChild& child)
    {
        return child.Prefab() ? child.Prefab()->Go() : nullptr;
    }
    // Accepts an empty wrapper so that it can be called inside wait conditions, where the object
    // may still be loading.
    static SceneObject* GoOf(const std::shared_ptr<CorvaFramework::CGameObject>& wrapper)
    {
        return wrapper ? wrapper->Go() : nullptr;
    }

    // Keeps the images alive for the length of the test. A test may destroy one itself, in which
    // case TearDown calls Destroy on it once more.
    std::vector<std::shared_ptr<GUIRawImage>> made;
    CorvaTest::CDebugCapture logs;
};

TEST_F(RolePreviewDressTest, ADressedPreviewCarriesWeaponWingDyeAndEffectsAndGivesThemAllBack)
{
    const auto child = Preview();
    ASSERT_TRUE(StepUntil([&] { return Model(*child) != nullptr; }));
    // A plain pointer, good only while the model lives; the end of the test switches to ObjectRef
    // before anything is destroyed.
    SceneObject* model = Model(*child);
    const int32_t layer = static_cast<int32_t>(eLayer::RoleImage);
    auto* body = model->FindChild("role")->GetComponent<Platform::Engine::SkinnedMeshRenderer>();
    auto* head = model->FindChild("role_head")->GetComponent<Platform::Engine::SkinnedMeshRenderer>();
    // Known materials are put on before any dyeing, so that a changed pointer later proves the
    // renderer got an instance of its own. The body's shader name is the one expected to gain the
    // "/Raw" ending.
    const auto bodyShared = std::make_shared<Platform::Engine::Material>("body", "Customer/RoleAlpha");
    const auto headShared = std::make_shared<Platform::Engine::Material>("head");
    body->SetSharedMaterial(bodyShared);
    head->SetSharedMaterial(headShared);

    // The requests are issued back to back without waiting, so their loads overlap and may finish
    // in any order. The single wait below covers them together.
    child->ReplaceWeapon(kItem, 0, 0, static_cast<int64_t>(kWeaponEffect));
    child->RefreshWingUpgradeEffect(2); // no wing id yet: nothing
    // Wing id 20 becomes resource 401 through the script. The grade call is then repeated, since
    // the one before had no wing to work on; grade 2 answers 502.
    child->RefreshWingById(20);
    child->RefreshWingUpgradeEffect(2);
    child->RefreshDyeSkin(5, 6);
    // The text is key and count: "831,2" asks for two instances of resource 831.
    child->UpdateRoleParticleEffect(std::to_string(kRoleEffectKey) + ",2");
    // The flag works as a hide switch: true turns the listed nodes off and false turns them on
    // again, as the checks on fx_a show.
    child->SetRoleParticleEffectVisible("/", true, "fx_a,fx_b");
    // The sizes are tested before any element is read, because the lists may still be empty. A
    // filled map is not enough either: its values can still be null while the loads run, so both
    // are tested.
    ASSERT_TRUE(StepUntil(
        [&]
        {
            return child->mWeapon.size() == 1 && !child->mEffectsOnWeapon.empty() &&
                   child->mEffectsOnWeapon[0]->MainGO() != nullptr && child->m_WingUpgradeEffectOnWing2 &&
                   child->m_EffectObjs.size() == 2 && child->m_EffectObjs.begin()->second &&
                   std::next(child->m_EffectObjs.begin())->second;
        }));

    // The weapon in the right hand with its effect, the wing on the spine hiding the built-in one.
    SceneObject* hand = model->FindChild(kSpine + "/R Hand");
    SceneObject* weapon = GoOf(child->mWeapon[0]);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->Parent(), hand);
    EXPECT_FLOAT_EQ(child->mWeapon[0]->LocalScale().x, 1.2f);
    SceneObject* effect = GoOf(child->mEffectsOnWeapon[0]->MainGO());
    EXPECT_EQ(effect->Layer(), layer);
    EXPECT_EQ(effect->FindChild("0")->Layer(), layer);
    EXPECT_TRUE(effect->FindChild("0")->ActiveSelf()) << "the weapon child of the standing movement";
    EXPECT_FALSE(effect->FindChild("-1")->ActiveSelf());
    // The wing was not named in the wait above, but its upgrade effects were, and they need the
    // wing to hang on.
    SceneObject* wing = GoOf(child->m_WingPrefab);
    ASSERT_NE(wing, nullptr);
    EXPECT_EQ(wing->Parent(), model->FindChild(kSpine));
    EXPECT_EQ(wing->Layer(), layer);
    EXPECT_FALSE(model->FindChild(kSpine + "/wing")->ActiveSelf());
    EXPECT_EQ(GoOf(child->m_WingUpgradeEffectOnWing1)->Parent(), wing->FindChild("lh"));
    // The effect itself is loaded, as the wait above required, so the null parent means that no
    // node was found for it, not that it is still on its way.
    EXPECT_EQ(GoOf(child->m_WingUpgradeEffectOnWing2)->Parent(), nullptr)
        << "the second path stays the default one, which this wing does not have";

    // Head dyed with both plans, the body on its own material instance; shaders swapped for the preview.
    EXPECT_NE(head->SharedMaterial(), headShared);
    EXPECT_NE(body->SharedMaterial(), bodyShared);
    EXPECT_EQ(body->SharedMaterial()->ShaderName(), "Customer/RoleAlpha/Raw")
        << "swapped once the weapon was on";

    // Two instances of a resource key without particle row, on the bone row's Spine1 node, in the layer.
    for (const auto& [instance, object] : child->m_EffectObjs)
    {
        // The map key is the instance number, printed so that a failure tells which of the two
        // effects is misplaced.
        EXPECT_EQ(GoOf(object)->Parent(), model->FindChild(kSpine)) << instance;
        EXPECT_EQ(GoOf(object)->FindChild("inner")->Layer(), layer);
    }
    EXPECT_FALSE(model->FindChild("fx_a")->ActiveSelf());
    EXPECT_FALSE(model->FindChild("fx_b")->ActiveSelf());
    child->SetRoleParticleEffectVisible("/", false, "fx_a");
    EXPECT_TRUE(model->FindChild("fx_a")->ActiveSelf());

    // A second weapon list while weapons are present.
    child->WeaponCallBack({CorvaFramework::CGameObject::Create("extra")});
    EXPECT_TRUE(logs.Contains("装备武器错误"));
    EXPECT_EQ(child->mWeapon.size(), 1u);

    // ObjectRef answers null once its object is destroyed, which a plain pointer cannot tell. The
    // refs and the dyed material are taken now because Clear drops the child's own hold on them.
    Platform::Engine::ObjectRef<SceneObject> wingRef(wing), modelRef(model);
    const auto dyed = head->GetMaterial();
    CorvaFramework::GUIRawImageChildTestAccess::Clear(*child);
    EXPECT_EQ(child->m_WingId, 0);
    EXPECT_TRUE(child->m_EffectObjs.empty());
    EXPECT_TRUE(child->mWeapon.empty());
    EXPECT_TRUE(child->mEffectsOnWeapon.empty());
    EXPECT_EQ(child->m_WingPrefab, nullptr);
    EXPECT_EQ(child->m_WingUpgradeEffectOnWing1, nullptr);
    EXPECT_TRUE(dyed->IsDestroyed());
    // Clear undresses the model but leaves it standing, so it can still be searched here. It goes
    // only with the image's Destroy and the following step.
    EXPECT_TRUE(model->FindChild(kSpine + "/wing")->ActiveSelf());
    made.front()->Destroy();
    Step();
    EXPECT_EQ(wingRef.Get(), nullptr);
    EXPECT_EQ(modelRef.Get(), nullptr);
    EXPECT_TRUE(GUIRawImage::CamDic().empty());
}

TEST_F(RolePreviewDressTest, TheGradeEffectOnTheModelHangsUnderItAndReplacesTheOneBefore)
{
    // Adds a function to the table that SetUp created. Grade 2 answers '503', which has a bundle;
    // any other grade answers '5x3', which is no number.
    ASSERT_TRUE(CorvaFramework::Modules::Script()->LoadString(
        "function ReadTableUtil.GetWingUpgradeResId1(grade) return grade == 2 and '503' or '5x3' end",
        "GradeOnModel"));
    AddBundle(503, "Wing/G1", "Assets/Wing/g1.template",
              {{"template", "g", "g|ParticleSystem\ng/spark|ParticleSystem"}});
    const auto child = Preview();
    ASSERT_TRUE(StepUntil([&] { return Model(*child) != nullptr; }));
    SceneObject* model = Model(*child);
    const int32_t layer = static_cast<int32_t>(eLayer::RoleImage);

    // The grade is set directly instead of through RefreshWingUpgradeEffect, so that only the
    // effect on the model is asked for and no wing is needed.
    child->m_WingGradeNum = 2;
    child->AttachWingGradeEffectOnModel();
    ASSERT_TRUE(StepUntil([&] { return GoOf(child->m_WingUpgradeEffectOnModel) != nullptr; }));
    SceneObject* effect = GoOf(child->m_WingUpgradeEffectOnModel);
    EXPECT_EQ(effect->Parent(), model);
    // The local position and scale must be neutral under the model, whatever they were before the
    // effect was hung there.
    EXPECT_EQ(effect->GetTransform().LocalPosition(), Platform::Engine::Vector3(0, 0, 0));
    EXPECT_EQ(effect->GetTransform().LocalScale(), Platform::Engine::Vector3(1, 1, 1));
    EXPECT_EQ(effect->Layer(), layer);
    EXPECT_EQ(effect->FindChild("spark")->Layer(), layer);

    // A second arrival gives the first effect back; an answer that is no number loads nothing.
    const auto first = child->m_WingUpgradeEffectOnModel;
    child->AttachWingGradeEffectOnModel();
    // The comparison by pointer is sound because first keeps the old wrapper alive, so the new one
    // cannot reuse its address.
    ASSERT_TRUE(StepUntil([&] { return child->m_WingUpgradeEffectOnModel != first; }));
    Platform::Engine::ObjectRef<SceneObject> firstRef(GoOf(first));
    Step();
    EXPECT_EQ(firstRef.Get(), nullptr);
    EXPECT_EQ(GoOf(child->m_WingUpgradeEffectOnModel)->Parent(), model);
    const auto second = child->m_WingUpgradeEffectOnModel;
    child->m_WingGradeNum = 3;
    child->AttachWingGradeEffectOnModel();
    // There is no event to wait for when nothing should happen; the three steps give a load
    // started by mistake time to replace the effect.
    Step(3);
    EXPECT_EQ(child->m_WingUpgradeEffectOnModel, second);

    // The tear-down takes it off the model, which may go back to its pool.
    Platform::Engine::ObjectRef<SceneObject> secondRef(GoOf(second));
    CorvaFramework::GUIRawImageChildTestAccess::Clear(*child);
    EXPECT_EQ(child->m_WingUpgradeEffectOnModel, nullptr);
    Step();
    EXPECT_EQ(secondRef.Get(), nullptr);
}

TEST_F(RolePreviewDressTest, TheSameWeaponTwiceChangesNothingAndWeaponZeroRemovesIt)
{
    const auto child = Preview();
    // The weapon is asked for without waiting for the model, so the request has to survive until
    // the model is there.
    child->ReplaceWeapon(kItem, 0, 0, 0);
    ASSERT_TRUE(StepUntil([&] { return child->mWeapon.size() == 1 && GoOf(child->mWeapon[0]) != nullptr; }));
    const auto first = child->mWeapon[0];
    // Same item and same effect: the wrapper must stay the very same object, not an equal one
    // loaded anew.
    child->ReplaceWeapon(kItem, 0, 0, 0);
    Step();
    ASSERT_EQ(child->mWeapon.size(), 1u);
    EXPECT_EQ(child->mWeapon[0], first);

    // Changing only the effect id is enough to rebuild the weapon. 424242 has no particle row, so
    // the weapon still arrives, the error is logged and the effect list stays empty.
    child->ReplaceWeapon(kItem, 0, 0, 424242);
    ASSERT_TRUE(StepUntil([&] { return child->mWeapon.size() == 1 && child->mWeapon[0] != first; }));
    EXPECT_TRUE(logs.Contains("武器强化特效 资源或配置错误:424242"));
    EXPECT_TRUE(child->mEffectsOnWeapon.empty());

    // Item 0 takes the weapon off and also resets the remembered model id, so that a later request
    // is not mistaken for the weapon already worn.
    child->ReplaceWeapon(0, 0, 0, 0);
    Step();
    EXPECT_TRUE(child->mWeapon.empty());
    EXPECT_EQ(child->m_LastModelWeapenId, 0);
    EXPECT_EQ(child->m_LastRoleMovement, 0) << "the movement played again";
}

TEST_F(RolePreviewDressTest, AWingNamedByTextLoadsNothingAndWingZeroShowsTheOwnWingAgain)
{
    const auto child = Preview();
    // Wing 21 answers "4x1", which fails to parse and leaves resource id 0. The step after the
    // model's arrival gives a wrong load the chance to show.
    child->RefreshWingById(21);
    ASSERT_TRUE(StepUntil([&] { return Model(*child) != nullptr; }));
    Step();
    EXPECT_EQ(child->m_WingResId, 0);
    EXPECT_EQ(child->m_WingPrefab, nullptr);

    child->RefreshWingById(20);
    ASSERT_TRUE(StepUntil([&] { return child->m_WingPrefab != nullptr; }));
    // Checked without a step in between: the wing must be dropped and the built-in one switched on
    // within the call itself.
    child->RefreshWingById(0);
    EXPECT_EQ(child->m_WingPrefab, nullptr);
    EXPECT_TRUE(Model(*child)->FindChild(kSpine + "/wing")->ActiveSelf());
}

TEST_F(RolePreviewDressTest, EffectCountsFollowTheTextAndARemovedLoadNeverAppears)
{
    const auto child = Preview();
    ASSERT_TRUE(StepUntil([&] { return child->IsInitialize(); }));
    // The instance counter belongs to the class and runs on across tests, so the expected ids are
    // counted from its present value.
    const uint64_t before = GUIRawImageChild::ROLE_EFFECT_ID();
    // Of the four entries only "831,2" and "1002,1" carry a count; "bad" and "1003" are dropped.
    // Ids are given in text order: before+1 and before+2 to 831, before+3 to 1002.
    child->UpdateRoleParticleEffect(std::to_string(kRoleEffectKey) + ",2;1002,1;bad;1003");
    ASSERT_EQ(child->m_ParticleIDMap.size(), 2u);
    EXPECT_EQ(child->m_ParticleIDMap[0].second, (std::vector<uint64_t>{before + 1, before + 2}));
    EXPECT_EQ(child->m_ParticleIDMap[1].second, (std::vector<uint64_t>{before + 3}));

    // 1002 is no longer named and the newer instance of the first goes, both while their loads are on
    // the way.
    child->UpdateRoleParticleEffect(std::to_string(kRoleEffectKey) + ",1");
    EXPECT_EQ(child->m_ParticleIDMap[0].second, (std::vector<uint64_t>{before + 1}));
    EXPECT_TRUE(child->m_ParticleIDMap[1].second.empty());
    child->UpdateRoleParticleEffect("");
    EXPECT_EQ(child->m_ParticleIDMap[0].second.size(), 1u) << "an empty text changes nothing";
    // The flag false asks for removal. The entry for 1002 still exists but its id list is empty,
    // so the call logs the failure and returns 0.
    EXPECT_EQ(child->CreateParticleRoleEffect(1002, false), 0u);
    EXPECT_TRUE(logs.Contains("特效删除失败，当前队列中没有此ID的特效：1002"));
    // The loads of the removed ids were already running; ten steps let them finish, so that a late
    // arrival would be counted below.
    for (int i = 0; i < 10; ++i)
    {
        Step();
    }
    EXPECT_EQ(child->m_EffectObjs.size(), 1u) << "only the instance still wanted appears";
}

TEST_F(RolePreviewDressTest, AFifthPreviewLeavesNoCameraBehindOnceTheFirstOwnerStops)
{
    std::vector<std::shared_ptr<GUIRawImage>> raws;
    for (int i = 0; i < 5; ++i)
    {
        // Five images compete for the camera layers. The fifth finds none free, logs a message and
        // shares RoleImage with the first, which raises that camera's count to 2.
        raws.push_back(GUIRawImage::CreateRawImage(false, "Raw", std::to_string(Key(kBase)), 0, 0, nullptr, 2,
                                                   false, 0, 0));
        made.push_back(raws.back());
        raws.back()->AddToCamera();
    }
    EXPECT_TRUE(logs.Contains("create to more rawimage "));
    EXPECT_EQ(GUIRawImage::CamDic().at(eLayer::RoleImage)->RefCount(), 2);
    // The sharer leaves first and the first owner second. With both gone the entry must vanish,
    // and the owner's culling mask drops to 0.
    GUIRawImage::DequeueRender(raws[4]);
    GUIRawImage::DequeueRender(raws[0]);
    EXPECT_EQ(GUIRawImage::CamDic().count(eLayer::RoleImage), 0u);
    EXPECT_EQ(raws[0]->CameraCullingMask(), 0);
    // Images 1 to 3 hold the remaining layers; the dictionary is empty only after each of them has
    // been dequeued too.
    for (int i = 1; i < 4; ++i)
    {
        GUIRawImage::DequeueRender(raws[i]);
    }
    EXPECT_TRUE(GUIRawImage::CamDic().empty());
}

} // namespace
