// Clothes, wings and the marriage cars' offsets on the role model over real bundles, the real resource
// module and a real LuaJIT state answering the table-reading script functions.

#include "game/role/core/RoleModel.h"
#include "tests/game/role/RoleModelTestSupport.h"

#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/Modules.h"
#include "framework/lua/LuaModule.h"
#include "game/role/base/RoleDataRecords.h"
#include "game/role/base/RoleDefine.h"
#include "platform/engine/Animation.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TrailRenderer.h"
#include "tables/world.h"

#include <algorithm>

namespace
{

using namespace RoleModelTesting;
using CorvaGame::RoleDefine;
using Platform::Engine::SceneObject;

// These numbers must agree with the script table below, which answers them as text: cloth 11 gives
// "301", wing 20 gives "401", and a grade above 0 gives "501" and "502". The bundles are
// registered under the same numbers, so changing one side alone leaves a lookup without a bundle.
constexpr int kBase = 3;
constexpr uint16_t kTemplate = 7;
constexpr int32_t kHat = 301;
constexpr int32_t kWing = 401;
constexpr int32_t kGradeOnModel = 501;
constexpr int32_t kGradeOnWing = 502;
// Used twice: as the node under which the base template carries its built-in wing, and as the
// spine path of bone row 0. Both must stay the same node, or the wing test looks for the built-in
// wing in the wrong place.
const std::string kSpine = "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1";

// Cloth 10 is a whole-body cloth (model 2), cloth 11 a hat; wing 20 is resource 401 with grade effects.
constexpr const char* kReadTableUtil = R"lua(
ReadTableUtil = {}
local cloth = { [10] = "2", [11] = "301", [12] = "-1" }
function ReadTableUtil.GetClothResIdByClothId(id) return cloth[id] or "" end
function ReadTableUtil.GetClothTypeByClothId(id) return id == 11 and "1" or "0" end
function ReadTableUtil.GetWingResIdByWingId(id) return id == 20 and "401" or "0" end
function ReadTableUtil.GetWingUpgradeResId1(grade) return grade > 0 and "501" or "0" end
function ReadTableUtil.GetWingUpgradeResId2(grade) return grade > 0 and "502" or "0" end
)lua";

// The script module is registered before the resource fixture starts the framework.
struct ScriptModuleRegistration
{
    ScriptModuleRegistration()
    {
        CorvaFramework::FrameworkFactory::RegisterModule<CorvaFramework::LuaModule>(
            "CorvaFramework.LuaModule");
    }
};

// Base classes are constructed in the order they are listed, so the registration has to stay ahead
// of RoleModelFixture; swapped, the script module would be registered only after the fixture's
// constructor had run.
class RoleModelDressTest : private ScriptModuleRegistration, public RoleModelFixture
{
protected:
    void SetUp() override
    {
        RoleModelFixture::SetUp();
        CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script();
        ASSERT_NE(lua, nullptr);
        CorvaFramework::CoroutineUtility::Instance()->StartRoutine([lua]() -> Platform::Routine
                                                                   { co_await lua->Start(); });
        // Start is a coroutine and may need several steps, so the main state is awaited before a
        // script is loaded into it.
        ASSERT_TRUE(StepUntil([lua] { return lua->GetMainState() != nullptr; }));
        ASSERT_TRUE(lua->LoadString(kReadTableUtil, "ReadTableUtil"));

        // The base model: its own body and head skins, a head bone and a built-in wing on the spine.
        AddBundle(Key(kBase), "Role/M3", "Assets/Role/role_3.template",
                  {{"template", "m",
                    "m|Transform\nm/role|SkinnedMeshRenderer\nm/role_head|SkinnedMeshRenderer\nm/" +
                        std::string(RoleDefine::ROLE_MODEL_HEAD_PATH) + "|Transform\nm/" + kSpine +
                        "/wing|Transform"}});
        // Ties the model id to its bundle key; a model shown by id is found through this row.
        auto config = std::make_shared<AvatarModelConfig>();
        config->ID = kBase;
        config->ResKey = Key(kBase);
        AvatarModelConfigDataPool::Instance().Add(kBase, config);
        AddBundle(kHat, "Cloth/Hat", "Assets/Cloth/hat.template",
                  {{"template", "hat", "hat|SkinnedMeshRenderer"}});
        // The grade node constants are appended directly to "wing_401", and the wing test builds
        // its lookup path the same way. The nodes lh and rh are bare nodes that matter only when a
        // bone row names them.
        const std::string root = "w/wing_401";
        AddBundle(kWing, "Wing/W", "Assets/Wing/wing.template",
                  {{"template", "w",
                    "w|SkinnedMeshRenderer\n" + root + RoleDefine::WING_MODEL_GRADE_NODE1 + "\n" + root +
                        RoleDefine::WING_MODEL_GRADE_NODE2 + "\nw/lh\nw/rh"}});
        AddBundle(kGradeOnModel, "Wing/G1", "Assets/Wing/g1.template",
                  {{"template", "g", "g|TrailRenderer"}});
        AddBundle(kGradeOnWing, "Wing/G2", "Assets/Wing/g2.template",
                  {{"template", "t", "t|ParticleSystem"}});
        // Row 0 belongs to no model used here. It holds the only spine path this file supplies,
        // and the wing test relies on it for model 3.
        AddBones(0, {{eModelBoneType::Spine1, kSpine}});

        // Gives template 7 the base model 3, so a role with that template has a model to return to
        // when a whole-body cloth comes off.
        auto row = std::make_shared<role>();
        row->Id = kTemplate;
        row->Index = 1;
        row->Model = kBase;
        roleDataPool::Instance().Add(kTemplate, 1, row);
    }

    // The fixture is torn down first, while the tables and the script module are still there. The
    // pools are singletons that outlive a test, so their rows are cleared, and the module is
    // unregistered last because the next test's constructor registers it again.
    void TearDown() override
    {
        RoleModelFixture::TearDown();
        roleDataPool::Instance().Clear();
        ModelBoneConfigDataPool::Instance().Clear();
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.LuaModule");
    }

    // Adds one bone row for a model id and keeps the entries in the given order. That order
    // counts: the wing test lists the left hand before the right and expects the search to end at
    // the left.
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

    // The own role on the base template, shown with `model`, dye plans 5 and 6 in its data.
    RoleModel* Dressed(int model)
    {
        Role* self = AddSelf();
        self->SetTemplateID(kTemplate);
        // A saved shape equal to the base model means that no change-model buff is on. With
        // another value, such as the 99 used below, clothes and wings are not put on.
        self->Data()->SetCurShapeSavedOnServer(kBase);
        self->Data()->SetRoleDyeIDPlan1(5);
        self->Data()->SetRoleDyeIDPlan2(6);
        // Dress and Wear write through these two objects without a null check, so both must be set
        // before either helper is called.
        self->Data()->SetAllClothInfo(std::make_shared<CorvaGame::RoleAllClothInfo>());
        self->Data()->SetAllWingInfo(std::make_shared<CorvaGame::RoleAllWingInfo>());
        RoleModel* m = self->Model();
        m->SetModel(model);
        // The fatal ASSERT macros need a function returning void, so this helper can only record
        // the failure and still returns the model.
        EXPECT_TRUE(FrameUntil([&] { return m->ModelCompleted(); }));
        return m;
    }

    static CorvaGame::RoleData& Data(RoleModel* model) { return *model->Host()->Data(); }

    // Writes the dressed id into the role's data first and then announces the change, because the
    // notification carries no id and the model has to read it. The wait covers the model only: a
    // hat is loaded on its own, so a test that needs it must poll for HeadCloth. A failed ASSERT
    // here leaves this helper, not the calling test.
    void Dress(RoleModel* model, int cloth)
    {
        Data(model).AllClothInfo()->dressed_id = cloth;
        model->OnRoleClothDressChange();
        ASSERT_TRUE(FrameUntil([&] { return model->ModelCompleted(); }));
    }

    // Does not wait, unlike Dress: the wing and its effects arrive over later frames, so callers
    // poll for the object they need. Taking a wing off with id 0 shows its result at once.
    void Wear(RoleModel* model, int wing, int grade)
    {
        Data(model).AllWingInfo()->dressed_id = wing;
        Data(model).AllWingInfo()->grade = grade;
        model->OnRoleWingDressChange();
    }
};

TEST_F(RoleModelDressTest, AWholeBodyClothReplacesTheModelUndyedAndUndressingRestoresBaseAndDye)
{
    RoleModel* model = Dressed(kBase);
    // The same plans as in the role's data, so the 5 and 6 expected after undressing are also what
    // the base model had before the cloth.
    model->SetDyePlan(5, 6);
    Dress(model, 10);
    EXPECT_EQ(model->ModelID(), 2);
    EXPECT_EQ(model->ClothID(), 10);
    EXPECT_EQ(model->CurModelDyeIDPlan1, 0u);
    EXPECT_EQ(model->CurModelDyeIDPlan2, 0u);

    Dress(model, 0);
    EXPECT_EQ(model->ModelID(), kBase);
    EXPECT_EQ(model->ClothID(), 0);
    EXPECT_EQ(model->CurModelDyeIDPlan1, 5u);
    EXPECT_EQ(model->CurModelDyeIDPlan2, 6u);

    // The script answers "-1" for cloth 12, so the model keeps cloth id 0 although the data now
    // says 12.
    Dress(model, 12);
    EXPECT_EQ(model->ClothID(), 0) << "a cloth without a resource changes nothing";

    // The base model arriving under a dressed whole-body cloth is replaced inside its own completion;
    // with both objects idle in their pools the replacement completes within, announced once.
    Dress(model, 10);
    ASSERT_TRUE(
        FrameUntil([] { return ModelPool::RecordCount(Key(kBase)) == 1 && !ModelPool::Has(Key(kBase)); }));
    // Searches the whole log of the test, and both models have already been announced by the steps
    // above. Only the difference from a count taken just before the action says something about
    // that action.
    const auto count = [this](const std::string& line)
    {
        const auto texts = log.Texts();
        return std::count_if(texts.begin(), texts.end(),
                             [&](const std::string& t) { return t.find(line) != std::string::npos; });
    };
    const auto readyBase = count("model 3 ready");
    const auto readyCloth = count("model 2 ready");
    // The data still says cloth 10, so asking for model 3 must end on model 2. The log should gain
    // one "model 2 ready" line and no "model 3 ready" line.
    model->DestroyModel();
    model->SetModel(kBase);
    ASSERT_TRUE(FrameUntil([&] { return model->ModelCompleted(); }));
    EXPECT_EQ(model->ModelID(), 2);
    EXPECT_EQ(count("model 3 ready"), readyBase) << "the replaced model is not announced";
    EXPECT_EQ(count("model 2 ready"), readyCloth + 1);
}

TEST_F(RoleModelDressTest, AHeadClothOnTheShownBaseModelHangsOnTheHeadAtOnceAndComesOffAgain)
{
    RoleModel* model = Dressed(kBase);
    // Kept from before the hat is put on, so the later checks also show that the hat went onto
    // this very object and that it was not rebuilt.
    SceneObject* go = model->Go()->Go();
    Dress(model, 11);
    EXPECT_EQ(model->ModelID(), kBase) << "the base model stays";
    EXPECT_EQ(model->ClothID(), 11);
    ASSERT_TRUE(FrameUntil([&] { return model->HeadCloth() != nullptr; }));
    SceneObject* hat = model->HeadCloth()->Go();
    EXPECT_EQ(hat->Parent(), go->FindChild(RoleDefine::ROLE_MODEL_HEAD_PATH));
    EXPECT_EQ(hat->Layer(), RoleModel::RoleLayer);
    EXPECT_FALSE(go->FindChild("role_head")->ActiveSelf()) << "the model's own head is hidden";

    Dress(model, 0);
    EXPECT_EQ(model->HeadCloth(), nullptr);
    EXPECT_TRUE(go->FindChild("role_head")->ActiveSelf());
}

TEST_F(RoleModelDressTest, AChangeModelBuffKeepsTheModelUntilTheCheckRunsWithoutIt)
{
    RoleModel* model = Dressed(kBase);
    // 99 differs from the base model 3, which stands for an active change-model buff. Dress still
    // passes its wait, since the shown model is left alone and remains complete.
    Data(model).SetCurShapeSavedOnServer(99);
    Dress(model, 10);
    Wear(model, 20, 1);
    // Nothing is expected to happen, so there is no condition to poll for; a few steps give a
    // wrongly started load the chance to show itself.
    Step(3);
    EXPECT_EQ(model->ModelID(), kBase);
    EXPECT_EQ(model->ClothID(), 0);
    EXPECT_EQ(model->WingObj(), nullptr);

    // Resetting the shape does not dress the role by itself. The cloth id has been 10 since the
    // first attempt, and it is the notification sent by Dress that runs the check again.
    Data(model).SetCurShapeSavedOnServer(kBase);
    Dress(model, 10);
    EXPECT_EQ(model->ModelID(), 2);
}

TEST_F(RoleModelDressTest, AWingHangsOnTheSpineWithItsGradeEffectsAndLeftHandBeforeRightMovesOnlyTheFirst)
{
    // This row is stored under the wing's resource number 401, not its wing id 20, and its paths
    // are relative to the wing's own root object.
    AddBones(kWing,
             {{eModelBoneType::Head, "w"}, {eModelBoneType::L_Hand, "lh"}, {eModelBoneType::R_Hand, "rh"}});
    RoleModel* model = Dressed(kBase);
    SceneObject* go = model->Go()->Go();
    Wear(model, 20, 2);
    // The wing and each effect are separate loads, so the test waits for effects on both the model
    // and the wing before it reads any parents.
    ASSERT_TRUE(FrameUntil(
        [&] { return model->WingEffectOnModel() != nullptr && model->WingEffectOnWing2() != nullptr; }));
    SceneObject* wing = model->WingObj()->Go();
    EXPECT_EQ(wing->Parent(), go->FindChild(kSpine));
    EXPECT_EQ(model->WingID(), 20);
    EXPECT_EQ(model->WingGradeNum(), 2);
    EXPECT_FALSE(go->FindChild(kSpine + "/wing")->ActiveSelf()) << "the built-in wing is hidden";
    EXPECT_EQ(model->WingEffectOnModel()->Go()->Parent(), go);
    ASSERT_EQ(model->Trails().size(), 1u);
    EXPECT_EQ(model->Trails().front()->ClearCount(), 1) << "the grade effect's trail starts clean";
    // The bones are walked in row order: Head moves nothing, L_Hand takes the first effect to lh
    // and ends the walk. R_Hand is never reached, so the second effect stays on its grade node.
    EXPECT_EQ(model->WingEffectOnWing1()->Go()->Parent(), wing->FindChild("lh"));
    EXPECT_EQ(model->WingEffectOnWing2()->Go()->Parent(),
              wing->FindChild(std::string("wing_401") + RoleDefine::WING_MODEL_GRADE_NODE2))
        << "the search stops at the left hand";

    Wear(model, 0, 0);
    EXPECT_EQ(model->WingObj(), nullptr);
    EXPECT_EQ(model->WingID(), 0);
    EXPECT_TRUE(go->FindChild(kSpine + "/wing")->ActiveSelf());
}

TEST_F(RoleModelDressTest, AWingWithoutASpineNodeLoadsButStaysOffTheModel)
{
    // Model 2 lacks the spine path named by bone row 0, so there is no node to hang the wing on.
    RoleModel* model = Dressed(2);
    Wear(model, 20, 1);
    ASSERT_TRUE(FrameUntil(
        [&] { return model->WingEffectOnModel() != nullptr && model->WingEffectOnWing1() != nullptr; }));
    ASSERT_NE(model->WingObj(), nullptr);
    EXPECT_EQ(model->WingObj()->Go()->Parent(), nullptr);
    // The wing object exists and the grade is recorded as 1, yet the wing id stays 0, so a loaded
    // wing must not be taken for a worn one.
    EXPECT_EQ(model->WingID(), 0) << "not worn, so the next check tries again";
    EXPECT_EQ(model->WingGradeNum(), 1);
}

TEST_F(RoleModelDressTest, MarriageCarsOffsetTheirPartsPerFacingFromSixteenNumberRows)
{
    // Numbers are read in groups of four per facing, two for each part as x and z, with y left at
    // 0. The first group serves RightUp, so its second part lands at (1.5, 0, -2). The fifth
    // entry, x, is the first part's x for Right. The second row is one number short of sixteen.
    const std::vector<std::pair<int, std::string>> rows = {
        {5352, "0,0,1.5,-2,x,0,0,0,0,0,0,0,0,0,0,0"},
        {5353, "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1"},
    };
    for (const auto& [id, value] : rows)
    {
        auto row = std::make_shared<GameGlobalConfig>();
        row->ID = "MarryCar" + std::to_string(id);
        row->Value = value;
        GameGlobalConfigDataPool::Instance().Add(row->ID, row);
    }
    // The car brings its own clip on its first child.
    AddBundle(
        Key(5352), "Role/M5352", "Assets/Role/car_5352.template",
        {{"template", "car", "car|Transform\ncar/body|Animation(drive=1.5)\ncar/role|SkinnedMeshRenderer"}});
    auto car5352 = std::make_shared<AvatarModelConfig>();
    car5352->ID = 5352;
    car5352->ResKey = Key(5352);
    AvatarModelConfigDataPool::Instance().Add(5352, car5352);
    AddModel(5353);
    // A car whose template has no child at all, for the case where the animation cannot go on a
    // first child.
    AddBundle(Key(5354), "Role/M5354", "Assets/Role/car_5354.template",
              {{"template", "car", "car|Transform"}});
    auto bare = std::make_shared<AvatarModelConfig>();
    bare->ID = 5354;
    bare->ResKey = Key(5354);
    AvatarModelConfigDataPool::Instance().Add(5354, bare);

    RoleModel* car = Dressed(5352);
    SceneObject* go = car->Go()->Go();
    EXPECT_EQ(&car->animation()->GetSceneObject(), go->Child(0))
        << "the car's animation is on its first child";
    EXPECT_NE(car->animation()->GetState("drive"), nullptr) << "the child's own animation is taken";
    car->SetDir(eDirection8::RightUp);
    EXPECT_EQ(go->Child(1)->GetTransform().LocalPosition(), (Platform::Engine::Vector3{1.5f, 0.0f, -2.0f}));
    car->SetDir(eDirection8::Right);
    EXPECT_EQ(go->Child(0)->GetTransform().LocalPosition(), (Platform::Engine::Vector3{0.0f, 0.0f, 0.0f}))
        << "a part that is no number leaves 0";

    // Its row holds only ones, so if any of the fifteen numbers were applied the part would leave
    // the origin and the check would fail.
    RoleModel* short15 = Dressed(5353);
    short15->SetDir(eDirection8::Up);
    EXPECT_EQ(short15->Go()->Go()->Child(0)->GetTransform().LocalPosition(), (Platform::Engine::Vector3{}))
        << "fifteen numbers leave the row at zero";

    // Torn down and shown again from the pool, the car still drives its child with its own clip.
    car->SetModel(5353);
    ASSERT_TRUE(FrameUntil([&] { return car->ModelCompleted(); }));
    car->SetModel(5352);
    ASSERT_TRUE(FrameUntil([&] { return car->ModelCompleted(); }));
    EXPECT_EQ(car->Go()->Go(), go) << "the pool gives the same car back";
    EXPECT_EQ(&car->animation()->GetSceneObject(), go->Child(0));
    EXPECT_NE(car->animation()->GetState("drive"), nullptr) << "tear-down keeps the child's animation";

    RoleModel* childless = Dressed(5354);
    EXPECT_EQ(&childless->animation()->GetSceneObject(), childless->Go()->Go())
        << "without a child, on the model";
}

} // namespace
