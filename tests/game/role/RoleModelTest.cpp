// The role model over real bundles and the real model pool: the throttled creation, replacement and
// death while a model loads, the completion sequence, transparency and scale, and the placement in
// logic units with the logic tile and the facing.

#include "game/role/core/RoleModel.h"
#include "tests/game/role/RoleModelTestSupport.h"

#include "game/role/core/RoleCamera.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/SkinnedMeshRenderer.h"
#include "platform/engine/Transform.h"
#include "protocol/messages/ClientGSMessages.h"

#include <cmath>
#include <cstring>

namespace
{

using namespace RoleModelTesting;

// The scene manager on its slot answers the models' scene questions, as in the running client; a map
// runs unless a test says otherwise.
class RoleModelTest : public RoleModelFixture
{
protected:
    using State = CorvaGame::SceneDefine::SceneState;

    // The scene is opened after the base set-up has registered the bundles and config rows of
    // models 1 and 2. A null manager ends the set-up here, because SetState below would go through
    // that pointer. OpenScene notes that the scene is open before it returns, so TearDown releases
    // the client in that case too.
    void SetUp() override
    {
        RoleModelFixture::SetUp();
        ASSERT_NE(OpenScene(), nullptr);
        // Until it is set the state is None, in which a model keeps a server grid waiting instead
        // of taking it.
        SetState(State::Running);
    }
    static void SetState(State state) { CorvaGame::Managers::Scene()->SetState(state); }
};

TEST_F(RoleModelTest, TenNpcsInOneFrameStartOneModelPerFrameStepInUpdateOrder)
{
    // -999 is no limit but marks the pass that adds no config row and so runs on the built-in
    // default. It has to come first, because the rows added by the later passes stay in the pool
    // until TearDown.
    for (int limit : {-999, 0, -3})
    {
        SCOPED_TRACE(limit);
        if (limit != -999)
        {
            // A limit of none or less still lets one model start per frame.
            auto row = std::make_shared<GameGlobalConfig>();
            row->ID = "RoleInvokeLimitCnt";
            row->Value = std::to_string(limit);
            GameGlobalConfigDataPool::Instance().Add(row->ID, row);
        }
        // Drops the entries of the pass before, so that the update order of this pass begins with
        // its own ten roles.
        roles.clear();
        std::vector<RoleModel*> models;
        for (uint64_t i = 0; i < 10; ++i)
        {
            models.push_back(Add(eRoleType::Npc, 3458764513820540929ull + i)->Model());
            models.back()->SetModel(1);
            EXPECT_EQ(models.back()->ModelID(), 1) << "the waiting id is the model id";
        }
        // Roles update in creation order and one start is allowed per frame, so after frame n
        // exactly the models 0 to n-1 have started. After frame 3, for example, 0, 1 and 2 have
        // and 3 has not. Started looks only at whether a resource key was taken, so a load that is
        // still running counts.
        for (int frame = 1; frame <= 10; ++frame)
        {
            Frame();
            for (int i = 0; i < 10; ++i)
            {
                EXPECT_EQ(Started(*models[static_cast<std::size_t>(i)]), i < frame)
                    << "frame " << frame << " role " << i;
            }
        }
        // The last model to start is given time to complete before the roles of this pass are
        // deleted.
        ASSERT_TRUE(FrameUntil([&] { return models.back()->ModelCompleted(); }));
        for (auto& role : roles)
        {
            Role::Delete(role);
        }
    }
}

// A model with nothing waiting rests from its frame step; a model asked for wakes it, and the waking
// ones start in the update order, one a frame, as if none had rested.
TEST_F(RoleModelTest, ARestingModelWakesWhenAskedForAndStartsInTheUpdateOrder)
{
    std::vector<RoleModel*> models;
    for (uint64_t i = 0; i < 3; ++i)
    {
        models.push_back(Add(eRoleType::Npc, 3458764513820541001ull + i)->Model());
    }
    // One frame with nothing asked for is enough to put the three models to rest.
    Frame();
    for (const RoleModel* model : models)
    {
        EXPECT_TRUE(model->IsFrameUpdateIdle());
    }
    // Asked for last to first: the first in the update order still starts first.
    models[2]->SetModel(1);
    // Model 0 is asked for second but must start first: the order of updates decides, not the
    // order of requests. Model 1 is never asked for and has to stay at rest throughout.
    models[0]->SetModel(1);
    EXPECT_FALSE(models[2]->IsFrameUpdateIdle());
    EXPECT_FALSE(models[0]->IsFrameUpdateIdle());
    EXPECT_TRUE(models[1]->IsFrameUpdateIdle());
    Frame();
    EXPECT_TRUE(Started(*models[0]));
    EXPECT_FALSE(Started(*models[2])) << "one start a frame";
    // Rest depends on waiting for a start, not on the load: model 0 may rest as soon as it has
    // started, while model 2 must stay awake or it would miss its turn in the next frame.
    EXPECT_TRUE(models[0]->IsFrameUpdateIdle());
    EXPECT_FALSE(models[2]->IsFrameUpdateIdle()) << "still waiting for its frame step";
    Frame();
    EXPECT_TRUE(Started(*models[2]));
    EXPECT_FALSE(Started(*models[1]));
    EXPECT_TRUE(models[2]->IsFrameUpdateIdle());
    ASSERT_TRUE(FrameUntil([&] { return models[0]->ModelCompleted() && models[2]->ModelCompleted(); }));
    for (auto& role : roles)
    {
        Role::Delete(role);
    }
}

// Follows one model of the own role from request to destruction, with a listener element writing
// down each message as "id:data". The expected list grows through the test, so a message sent
// twice or out of order shows up at the next comparison.
TEST_F(RoleModelTest, ACompletedModelIsHandledAndAnnouncedOnce)
{
    Role* self = AddSelf();
    RoleModel* model = self->Model();
    std::vector<std::string> messages;
    struct Listener : CorvaGame::RoleElement
    {
        std::vector<std::string>* seen = nullptr;
        void OnInternalMessage(eRoleEleInternalMessage id, const std::string& data) override
        {
            seen->push_back(std::to_string(static_cast<int>(id)) + ":" + data);
        }
    };
    Listener* listener = self->AddElement<Listener>();
    // Has to be set before the first message can arrive, since the handler writes through this
    // pointer without a check.
    listener->seen = &messages;
    for (auto id : {eRoleEleInternalMessage::ModelLoadCompleted, eRoleEleInternalMessage::DestroyModel,
                    eRoleEleInternalMessage::MaterialAlphaChange})
    {
        listener->RegisterInternalMessage(id);
    }
    // Placed before the model is asked for, so the position lands on the placeholder object and
    // has to be carried over to the loaded one.
    model->SetLocalPositionXZ(1.0f, 2.0f);
    model->SetModel(1);
    EXPECT_TRUE(Started(*model)) << "the own role's model starts at once";
    ASSERT_TRUE(FrameUntil([&] { return model->ModelCompleted(); }));
    // Completion is announced a single time and with empty data, hence nothing after the colon.
    EXPECT_EQ(messages, std::vector<std::string>{"0:"});
    EXPECT_TRUE(log.Contains("RoleModel: 4294967297 model 1 ready"));
    EXPECT_EQ(model->ModelObjID(), 0u);

    Platform::Engine::SceneObject* go = model->Go()->Go();
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->Layer(), RoleModel::RoleLayer);
    EXPECT_EQ(go->FindChild("Bip/Head")->Layer(), RoleModel::RoleLayer) << "the whole model";
    EXPECT_NE(model->animation(), nullptr);
    // The template holds two skinned renderers, "role" and "role_head"; the main skin must be the
    // body and not the head.
    ASSERT_NE(model->MainSkin(), nullptr);
    EXPECT_EQ(&model->MainSkin()->GetSceneObject(), go->FindChild("role"))
        << "the path before the last underscore";
    EXPECT_FLOAT_EQ(model->Go()->LocalPositionX(), 1.0f) << "the placeholder's place is kept";
    // The engine's z is twice the logic z: 2 was set, so 4 is found here. The x is passed on
    // unchanged.
    EXPECT_FLOAT_EQ(model->Go()->LocalPositionZ(), 4.0f);
    EXPECT_FLOAT_EQ(model->Go()->LocalScale().x, 0.7f);

    // The click box's world bounds: its corners through the scaled and turned model.
    ASSERT_NE(model->Box(), nullptr);
    // The box is centred one unit up and has a negative depth. At scale 0.7 the half sizes are
    // 0.35, 0.7 and 1.05, with the sign of the depth gone, and the centre rises by 0.7. The
    // quarter turn to the right then swaps the x and z extents, giving 1.05 and 0.35.
    model->Box()->SetCenter({0.0f, 1.0f, 0.0f});
    model->Box()->SetSize({1.0f, 2.0f, -3.0f});
    model->SetDir(eDirection8::Right);
    const Platform::Engine::Bounds bounds = model->bounds();
    const Platform::Engine::Vector3 at = model->Go()->Go()->GetTransform().Position();
    EXPECT_NEAR(bounds.center.x, at.x, 1e-4f);
    EXPECT_NEAR(bounds.center.y, at.y + 0.7f, 1e-4f);
    EXPECT_NEAR(bounds.center.z, at.z, 1e-4f);
    EXPECT_NEAR(bounds.extents.x, 1.05f, 1e-4f) << "the box's depth, turned to the side";
    EXPECT_NEAR(bounds.extents.y, 0.7f, 1e-4f);
    EXPECT_NEAR(bounds.extents.z, 0.35f, 1e-4f);
    model->SetDir(eDirection8::Down);

    // 128 of 255 is announced as 0.5019608. Hiding then sends 0.6 as an absolute value, not
    // multiplied with the alpha before it, and the last recovery ends at 1 rather than going back
    // to 0.5. The five calls give four messages, so one of them is silent.
    model->SetRoleModelAlpha(128);
    model->HideInSceneItem();
    model->HideInSceneItem();
    model->RecoverInSceneItem();
    model->RecoverInSceneItem();
    EXPECT_EQ(messages, (std::vector<std::string>{"0:", "3:0.5019608", "3:0.6", "3:0.6", "3:1"}));

    // Asking for the id already shown must not start a new load, which would make the model
    // incomplete again.
    model->SetModel(1);
    EXPECT_TRUE(model->ModelCompleted()) << "the same id keeps the model";
    model->SetModel(RoleModel::NoModel);
    EXPECT_EQ(model->ModelID(), 1) << "none does not remove a model";

    // The record count covers idle objects as well as those handed out, while Has speaks only of
    // handed-out ones. Returning the object therefore turns Has to false and leaves the count as
    // it was; a changed count would mean the object was dropped or recorded twice.
    const std::size_t records = ModelPool::RecordCount(Key(1));
    model->DestroyModel();
    EXPECT_EQ(messages.back(), "4:");
    EXPECT_EQ(model->ModelID(), RoleModel::NoModel);
    EXPECT_FALSE(ModelPool::Has(Key(1))) << "the object is back in the pool";
    EXPECT_EQ(ModelPool::RecordCount(Key(1)), records);
}

TEST_F(RoleModelTest, ASecondModelBeforeTheFirstArrivesReplacesItAndTheFirstGoesIdleIntoItsPool)
{
    Role* self = AddSelf();
    RoleModel* model = self->Model();
    model->SetModel(1);
    // The own role starts its load at once, so model 1 is already on its way when model 2 takes
    // its place.
    model->SetModel(2);
    EXPECT_EQ(model->CurrentModelRes(), Key(2));
    // Waits for both loads, because they may finish in either order. The late object of model 1
    // has to reach its pool without being attached to the role or logged as ready.
    ASSERT_TRUE(FrameUntil([&] { return model->ModelCompleted() && ModelPool::RecordCount(Key(1)) == 1; }));
    EXPECT_EQ(model->ModelID(), 2);
    EXPECT_FALSE(ModelPool::Has(Key(1))) << "the first object is idle, not handed out";
    EXPECT_TRUE(ModelPool::Has(Key(2)));
    EXPECT_FALSE(log.Contains("RoleModel: 4294967297 model 1 ready"));
    EXPECT_TRUE(log.Contains("RoleModel: 4294967297 model 2 ready"));
}

TEST_F(RoleModelTest, AModelArrivingAfterItsRoleDiedGoesBackToThePool)
{
    Role* self = AddSelf();
    self->Model()->SetModel(1);
    // The load was started by the line above and is still open when the role goes. Its completion
    // must then find its way to the pool without the role.
    Role::Delete(roles.back());
    ASSERT_TRUE(FrameUntil([&] { return ModelPool::RecordCount(Key(1)) == 1; }));
    // Five more engine frames give a second record or a late completion the chance to appear.
    Step(5);
    EXPECT_EQ(ModelPool::RecordCount(Key(1)), 1u) << "one record, idle";
    EXPECT_FALSE(ModelPool::Has(Key(1)));
    EXPECT_FALSE(log.Contains("ready"));
}

// The states in which the scene takes a server grid at once, and the model that finishes while the next map
// still loads its configuration: it keeps the pair until the new map can take it.
TEST_F(RoleModelTest, AGridWaitsForTheSceneStatesThatTakeItEvenWhenTheModelFinishesFirst)
{
    Role* self = AddSelf();
    RoleModel* model = self->Model();
    // The depth is 0.16 x 600 = 96. Grid rows count down from that far edge, so the same tile has
    // a different z on a map of another depth.
    SizeMap(100, 600); // the previous map: 96 units deep
    struct Case
    {
        State state;
        bool takes;
    };
    for (const Case& c :
         {Case{State::None, false}, Case{State::LoadConfig, false}, Case{State::LoadBaseScene, true},
          Case{State::LoadFirstView, true}, Case{State::Running, true}, Case{State::Unload, false}})
    {
        SCOPED_TRACE(static_cast<int>(c.state));
        SetState(c.state);
        model->SetGrid(10, 20);
        // The cached pair is cleared once it has been applied, so the zero tile means that nothing
        // is waiting.
        EXPECT_EQ(model->ServerInitCachedGrid() == CorvaFramework::Tile::zero(), c.takes);
        SetState(State::Running);
        Frame();
        EXPECT_EQ(model->ServerInitCachedGrid(), CorvaFramework::Tile::zero()) << "placed once it runs";
        // Row 20 lies 21 tile depths below the far edge: 96 - 0.16 x 21 = 92.64.
        EXPECT_NEAR(model->LocalPositionZ(), 96.0f - 0.16f * 21.0f, 1e-4f);
    }

    // The next map loads its configuration; its place arrives and then the model finishes.
    SetState(State::LoadConfig);
    model->SetGrid(10, 20);
    // A marker that differs from what the grid gives. If the pair were applied too early, z would
    // be 92.64 from the old map instead of 0.5.
    model->SetLocalPositionXZ(0.5f, 0.5f);
    model->SetModel(1);
    ASSERT_TRUE(FrameUntil([&] { return model->ModelCompleted(); }));
    Frame();
    EXPECT_EQ(model->ServerInitCachedGrid(), CorvaFramework::Tile(10, 20)) << "kept for the new map";
    EXPECT_FLOAT_EQ(model->LocalPositionZ(), 0.5f) << "not at the previous map's height";
    SizeMap(100, 100); // the new map: 16 units deep
    SetState(State::LoadBaseScene);
    Frame();
    EXPECT_EQ(model->ServerInitCachedGrid(), CorvaFramework::Tile::zero());
    EXPECT_FLOAT_EQ(model->LocalPositionX(), 1.6f);
    // The same tile on the new map: 16 - 3.36 = 12.64. This is why the pair is kept as a tile and
    // turned into a position only when the map's size is known.
    EXPECT_NEAR(model->LocalPositionZ(), 16.0f - 0.16f * 21.0f, 1e-4f);
}

// Uses a player that is not the own one and has not been released from the view limit, so no model
// is loaded and the scale rules are checked on the placeholder alone.
TEST_F(RoleModelTest, LimitedRolesAndBodyEffects)
{
    Role* player = Add(eRoleType::Player, 4294967298ull);
    RoleModel* model = player->Model();
    model->SetModel(1);
    EXPECT_EQ(model->ModelID(), RoleModel::NoModel) << "a player starts limited from view";
    model->SetVisable(false);
    EXPECT_FALSE(model->Go()->Active());
    model->SetVisable(true);
    // Asking for visibility does not lift the limit; both have to allow the role before its object
    // becomes active.
    EXPECT_FALSE(model->Go()->Active()) << "a limited role is not shown";

    model->SetScale(2.0f);
    // The effect is a percentage that replaces the set scale of 2 instead of multiplying it: 0.7 x
    // 1.5 = 1.05, not 2.1. The 2 is remembered for when the effect ends.
    model->SetBodyEffect("Scale=150");
    EXPECT_FLOAT_EQ(model->ModelScale(), 0.7f * 1.5f);
    // Entries are joined by underscores, and the scale is found behind another key.
    model->SetBodyEffect("Glow=1_Scale=0");
    EXPECT_FLOAT_EQ(model->LastSetScale(), 2.0f) << "a zero scale restores the earlier one";
    model->SetBodyEffect("Scale=150");
    model->SetBodyEffect("");
    EXPECT_FLOAT_EQ(model->LastSetScale(), 2.0f);
    // The string is refused as a whole: neither 150 nor 120 is applied, the scale stays at 2, and
    // the refusal leaves the single error counted below.
    model->SetBodyEffect("Scale=150_Scale=120");
    EXPECT_FLOAT_EQ(model->LastSetScale(), 2.0f) << "a key given twice is refused";
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(RoleModelTest, PlacementInLogicUnitsTilesAndFacing)
{
    Role* self = AddSelf();
    RoleModel* model = self->Model();
    struct Case
    {
        float x, z;
        int tileX, tileZ;
    };
    // Tiles are 6.25 per unit, halves to the even neighbour.
    for (const Case& c : {Case{1.0f, 2.0f, 6, 12}, Case{0.08f, 0.24f, 0, 2}, Case{0.4f, 0.56f, 2, 4},
                          Case{-0.08f, 0.0f, 0, 0}})
    {
        // For 0.24 the product is 1.5 and gives tile 2; for 0.4 it is 2.5 and gives 2 as well,
        // where rounding halves up would give 3. The negative half, -0.5, goes to 0.
        model->SetLocalPositionXZ(c.x, c.z);
        EXPECT_EQ(model->LogicPosX(), c.tileX) << c.x;
        EXPECT_EQ(model->LogicPosZ(), c.tileZ) << c.z;
        EXPECT_FLOAT_EQ(model->Go()->LocalPositionZ(), c.z * 2.0f);
        EXPECT_FLOAT_EQ(model->LocalPositionZ(), c.z);
    }

    // A full position places the same way, the camera following the own role too (within the camera's
    // rectangle of a map of 1000 by 1000 tiles).
    SizeMap(1000, 1000);
    // The given height of 5 is ignored in favour of the fixed role height. The tile follows from
    // 30 x 6.25 = 187.5, rounded to the even 188, and 40 x 6.25 = 250. The camera gets the logic z
    // of 40, not the engine's 80.
    model->SetLocalPosition({30.0f, 5.0f, 40.0f});
    EXPECT_FLOAT_EQ(model->Go()->LocalPositionY(), CorvaGame::SceneDefine::ROLE_HEIGHT);
    EXPECT_FLOAT_EQ(model->Go()->LocalPositionZ(), 80.0f);
    EXPECT_EQ(model->LogicPos(), CorvaFramework::Tile(188, 250));
    ASSERT_NE(self->Camera(), nullptr);
    EXPECT_EQ(self->Camera()->TargetMovePos(), (Platform::Engine::Vector2{30.0f, 40.0f}));

    // 100 tiles deep: 16 units.
    SizeMap(100, 100);
    SetState(State::LoadConfig);
    model->SetGrid(10, 20);
    Frame();
    EXPECT_EQ(model->ServerInitCachedGrid(), CorvaFramework::Tile(10, 20)) << "the scene cannot take it yet";
    SetState(State::LoadBaseScene);
    Frame();
    EXPECT_EQ(model->ServerInitCachedGrid(), CorvaFramework::Tile::zero());
    EXPECT_FLOAT_EQ(model->LocalPositionX(), 1.6f);
    EXPECT_FLOAT_EQ(model->LocalPositionZ(), 16.0f - 0.16f * 21.0f);
    // Zero doubles as the mark for "nothing waiting", so a grid of (0, 0) cannot be told from none
    // and the role stays where it is.
    model->SetGrid(0, 0);
    EXPECT_FLOAT_EQ(model->LocalPositionX(), 1.6f) << "the zero tile is never applied";

    model->SetDir(eDirection8::Right);
    EXPECT_NEAR(model->Go()->Go()->GetTransform().eulerAngles().y, 90.0f, 1e-3f);
    // Facing the same way frame after frame keeps the turn, and a rotation changed from outside meanwhile
    // is turned back.
    Platform::Engine::Transform& turned = model->Go()->Go()->GetTransform();
    const Platform::Engine::Quaternion once = turned.LocalRotation();
    for (int frame = 0; frame < 3; ++frame)
    {
        model->SetDir(eDirection8::Right);
        const Platform::Engine::Quaternion now = turned.LocalRotation();
        // Compared byte by byte and not within a tolerance, so that even the smallest drift from
        // turning again and again is noticed.
        EXPECT_EQ(std::memcmp(&once, &now, sizeof once), 0) << frame;
    }
    // The stored facing is still Right after this, so SetDir must look at the actual rotation; a
    // shortcut on an equal direction alone would leave the model at 30 degrees.
    turned.SetLocalRotation(Platform::Engine::Quaternion::Euler({0.0f, 30.0f, 0.0f}));
    model->SetDir(eDirection8::Right);
    EXPECT_NEAR(turned.eulerAngles().y, 90.0f, 1e-3f);
    model->SetDir(eDirection8::Left);
    EXPECT_NEAR(turned.eulerAngles().y, 270.0f, 1e-3f);
    // None is stored like a real direction and turns the model to 0 degrees.
    model->SetDir(eDirection8::None);
    EXPECT_EQ(model->CurrentDirection(), eDirection8::None);
    EXPECT_NEAR(model->Go()->Go()->GetTransform().eulerAngles().y, 0.0f, 1e-3f);
    model->SetOppositeDir(eDirection8::Down);
    EXPECT_EQ(model->CurrentDirection(), eDirection8::Up);
    // Rotation and facing are separate: this turns the object and leaves the stored direction at
    // Up, which is then out of step with what is seen until SetDir is called again.
    model->SetRotation(Platform::Engine::Quaternion::Euler({0.0f, 135.0f, 0.0f}));
    EXPECT_NEAR(turned.eulerAngles().y, 135.0f, 1e-3f);
    EXPECT_EQ(model->CurrentDirection(), eDirection8::Up) << "a set rotation keeps the facing";
    model->SetDir(eDirection8::Up);
    EXPECT_NEAR(turned.eulerAngles().y, 0.0f, 1e-3f) << "facing the kept direction turns back";

    NetworkProtocol::NPCAppearNtf notice;
    // 13 is binary 1101; its low three bits are 101, which is 5, the value of LeftDown. The higher
    // bit must not reach the direction.
    notice.dir = 13;
    Role* npc = Add(eRoleType::Npc, 3458764513820540929ull);
    npc->Model()->OnNpcAppear(notice);
    EXPECT_EQ(npc->Model()->CurrentDirection(), eDirection8::LeftDown) << "the low three bits";
}

} // namespace
