// The role model's effects, shadow and click box over real bundles and the real resource module:
// bookings before the model, count changes, the newest request served first, the colour texts, node
// switches kept until clear, late loads of switched-off effects, and the shadow's size.

#include "game/role/core/RoleModel.h"
#include "tests/game/role/RoleModelTestSupport.h"

#include "framework/model/CGameObject.h"
#include "game/world/scene/SceneDefine.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "tables/settings_framework.h"

namespace
{

using namespace RoleModelTesting;
using Platform::Engine::Color;
using Platform::Engine::ParticleSystem;
using Platform::Engine::SceneObject;

// Both the bundle key and the first part of the effect texts below, which read "key;node path"
// followed by optional colours. Built effect objects are also named after it, which the late-load
// test uses to count them.
constexpr int32_t kEffect = 201;

class RoleModelEffectsTest : public RoleModelFixture
{
protected:
    void SetUp() override
    {
        RoleModelFixture::SetUp();
        // Three particle systems, depth first: the root, "a" and "b".
        AddBundle(kEffect, "Effect/Glow", "Assets/Effect/glow.template",
                  {{"template", "fx", "fx|ParticleSystem\nfx/a|ParticleSystem\nfx/b|ParticleSystem"}});
        AddShadow();
        // Particles 7 and 9 share one bundle and differ only by id, so tests can tell the copies
        // apart only through their effect ids. The node text "/" hangs them on the model's root
        // object.
        for (uint64_t particle : {7u, 9u})
        {
            auto row = std::make_shared<ParticleCfg>();
            row->Id = particle;
            row->ResKey = kEffect;
            row->Material = "/";
            ParticleCfgDataPool::Instance().Add(particle, row);
        }
    }

    // These pools are singletons, so rows left behind would reach the next test. The range table
    // is filled by the shadow test alone but is cleared after each one.
    void TearDown() override
    {
        ParticleCfgDataPool::Instance().Clear();
        ModelRangeDataPool::Instance().Clear();
        RoleModelFixture::TearDown();
    }

    // Returns once the model is complete, so an effect requested afterwards starts loading at
    // once. Tests about booked effects call AddSelf directly instead, to have a role without a
    // model.
    RoleModel* SelfWithModel(int model = 1)
    {
        RoleModel* m = AddSelf()->Model();
        m->SetModel(model);
        EXPECT_TRUE(FrameUntil([&] { return m->ModelCompleted(); }));
        return m;
    }

    // Steps frames until the effect has an object or the wait gives up; the result has to be
    // checked by the caller, as the object may still be missing.
    bool Built(const RoleModel& model, uint64_t id)
    {
        return FrameUntil([&] { return model.EffectObj(id) != nullptr; });
    }

    static SceneObject* GoOf(const CorvaFramework::CGameObject* wrapper)
    {
        return wrapper != nullptr ? wrapper->Go() : nullptr;
    }

    // Counts over the whole log, including what set-up and model loading wrote, so tests compare
    // it with a count taken earlier.
    std::size_t Warnings() const
    {
        std::size_t count = 0;
        for (const auto& line : log.Lines())
        {
            count += line.kind == CorvaFramework::LogKind::Warning ? 1 : 0;
        }
        return count;
    }
};

TEST_F(RoleModelEffectsTest, ACountMapRemovesAbsentParticlesNewestFirstAndAddsMissingCopies)
{
    RoleModel* model = AddSelf()->Model();
    // Ids count up by one per creation. If first9 is n, then second9 is n+1 and only7 is n+2. The
    // removal hands back n+1 without using an id, so the next copy gets n+3, which is second9 + 2.
    const uint64_t first9 = model->CreateParticleRoleEffect(9, true);
    const uint64_t second9 = model->CreateParticleRoleEffect(9, true);
    const uint64_t only7 = model->CreateParticleRoleEffect(7, true);
    EXPECT_LT(first9, second9);
    EXPECT_EQ(model->CreateParticleRoleEffect(9, false), second9) << "the newest copy goes first";
    EXPECT_EQ(model->CreateParticleRoleEffect(9, true), second9 + 2) << "a removal takes no id";

    // The map states the wanted number of copies per particle. Particle 9 is absent, so both of
    // its copies go; particle 7 has one of two, so one is added with the next id, second9 + 3.
    model->OnRoleEffectChange({{7, 2}});
    const auto* nines = model->ParticleIDMap().Find(9);
    ASSERT_NE(nines, nullptr) << "the emptied list stays";
    EXPECT_TRUE(nines->empty());
    const auto* sevens = model->ParticleIDMap().Find(7);
    ASSERT_NE(sevens, nullptr);
    ASSERT_EQ(sevens->size(), 2u);
    EXPECT_EQ(sevens->front(), only7);
    EXPECT_EQ(sevens->back(), second9 + 3) << "one new copy";

    // The list for 9 still exists but is empty; removing from it gives 0 and logs that the queue
    // holds no effect with this id.
    EXPECT_EQ(model->CreateParticleRoleEffect(9, false), 0u);
    EXPECT_TRUE(log.Contains("特效删除失败，当前队列中没有此ID的特效：9"));

    // Booked before the model, built when it completes.
    model->SetModel(1);
    ASSERT_TRUE(FrameUntil([&] { return model->ModelCompleted(); }));
    // The ids handed out while there was no model stay valid: the same numbers now lead to built
    // objects.
    EXPECT_TRUE(Built(*model, sevens->front()));
    EXPECT_TRUE(Built(*model, sevens->back()));
    EXPECT_EQ(GoOf(model->EffectObj(sevens->back()))->Parent(), model->Go()->Go());
}

TEST_F(RoleModelEffectsTest, ANamedEffectBeforeTheModelIsBookedAndBuiltAtCompletion)
{
    RoleModel* model = AddSelf()->Model();
    const uint64_t id = model->CreateRoleEffect("glow", true, "201;Bip");
    EXPECT_NE(id, 0u);
    EXPECT_EQ(model->EffectObj(id), nullptr);
    EXPECT_FALSE(model->IsEffectLoading(id)) << "nothing loads without a model";
    // The name alone identifies a named effect, so a second "glow" is refused with 0 even though
    // its text names another node. Switching off an unknown name gives 0 as well.
    EXPECT_EQ(model->CreateRoleEffect("glow", true, "201;/"), 0u);
    EXPECT_TRUE(log.Contains("特效创建失败，此ID已存在：glow"));
    EXPECT_EQ(model->CreateRoleEffect("none", false, ""), 0u);
    EXPECT_TRUE(log.Contains("删除创建失败，此ID不存在：none"));

    model->SetModel(1);
    ASSERT_TRUE(FrameUntil([&] { return model->ModelCompleted(); }));
    ASSERT_TRUE(Built(*model, id));
    SceneObject* effect = GoOf(model->EffectObj(id));
    EXPECT_EQ(effect->Parent(), model->Go()->Go()->FindChild("Bip"));
    EXPECT_EQ(effect->Layer(), RoleModel::RoleLayer);
    EXPECT_EQ(effect->FindChild("a")->Layer(), RoleModel::RoleLayer);

    // A new model rebuilds what is still on, under a new id's object.
    model->SetModel(2);
    // The object goes at once with the old model, but the booking and its id remain, so the same
    // id leads to a new object once model 2 is complete.
    EXPECT_EQ(model->EffectObj(id), nullptr) << "torn down with the model";
    ASSERT_TRUE(FrameUntil([&] { return model->ModelCompleted(); }));
    EXPECT_TRUE(Built(*model, id));
    // Switching off returns the id of the effect it ended and removes the object in the same call,
    // so no frame has to pass before the next check.
    EXPECT_EQ(model->CreateRoleEffect("glow", false, ""), id);
    EXPECT_EQ(model->EffectObj(id), nullptr);
}

TEST_F(RoleModelEffectsTest, TwoRequestsOfOneKeyAreServedNewestFirst)
{
    RoleModel* model = SelfWithModel();
    // Both requests are made before a frame is stepped, so they wait on the same key together.
    // Their different nodes, the root and Bip, show which request each object was built for.
    const uint64_t older = model->CreateRoleEffect("older", true, "201;/");
    const uint64_t newer = model->CreateRoleEffect("newer", true, "201;Bip");
    ASSERT_TRUE(Built(*model, older));
    ASSERT_TRUE(Built(*model, newer));
    SceneObject* go = model->Go()->Go();
    EXPECT_EQ(GoOf(model->EffectObj(older))->Parent(), go);
    EXPECT_EQ(GoOf(model->EffectObj(newer))->Parent(), go->FindChild("Bip"));
    // Instance ids are taken as rising with creation, so the smaller id marks the object that was
    // made first.
    EXPECT_LT(GoOf(model->EffectObj(newer))->GetInstanceID(), GoOf(model->EffectObj(older))->GetInstanceID())
        << "the first answer made the newer request's object";
}

TEST_F(RoleModelEffectsTest, ColourTextsColourTheParticleSystemsInOrder)
{
    RoleModel* model = SelfWithModel();
    // One colour text with the expected start colours of the root, "a" and "b", the order in which
    // the particle systems are visited.
    struct Case
    {
        std::string colours;
        Color first, second, third;
    };
    const Color red{1.0f, 0.0f, 0.0f, 1.0f};
    const Color none{0.0f, 0.0f, 0.0f, 0.0f};
    const Color own = Color::white();
    // Colour n goes to particle system n. A part that is not exactly four numbers gives the
    // all-zero colour, as with "0.5,0.5", "1,0,0", five numbers or an "x", and does not stop the
    // parts after it. A system with no part keeps its own white.
    const std::vector<Case> cases = {
        {";1,0,0,1;0.5,0.5", red, none, own},
        {";1,0,0", none, own, own},
        {";1,0,0,1,1;x,0,0,1;0,1,0,0.5", none, none, {0.0f, 1.0f, 0.0f, 0.5f}},
        {"", own, own, own},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.colours);
        // The name must be new for each case, since a name already in use is refused. The colour
        // texts bring their own leading separator, so the first case becomes
        // "201;/;1,0,0,1;0.5,0.5".
        const uint64_t id = model->CreateRoleEffect("c" + std::to_string(i), true, "201;/" + c.colours);
        ASSERT_TRUE(Built(*model, id));
        SceneObject* fx = GoOf(model->EffectObj(id));
        EXPECT_EQ(fx->GetComponent<ParticleSystem>()->main().startColor.color, c.first);
        EXPECT_EQ(fx->FindChild("a")->GetComponent<ParticleSystem>()->main().startColor.color, c.second);
        EXPECT_EQ(fx->FindChild("b")->GetComponent<ParticleSystem>()->main().startColor.color, c.third);
    }
}

TEST_F(RoleModelEffectsTest, SwitchesBeforeCompletionAreKeptForEveryCompletionUntilClear)
{
    RoleModel* model = AddSelf()->Model();
    model->SetEffectVisible("", false);
    // Two switches of one path before the model exists; the later one, off, is what completion
    // applies. The check looks at Bip/Head because a switch acts on the children of the named
    // node.
    model->SetEffectVisible("Bip", true);
    model->SetEffectVisible("Bip", false);
    model->SetModel(1);
    ASSERT_TRUE(FrameUntil([&] { return model->ModelCompleted(); }));
    EXPECT_FALSE(model->Go()->Go()->FindChild("Bip/Head")->ActiveSelf()) << "the later switch of a path wins";

    // With a complete model a switch takes effect immediately but is not stored. Model 2 therefore
    // starts with Bip off again, from the switch made before completion, and with its own children
    // on, although "/" was switched off on model 1.
    model->SetEffectVisible("Bip", true);
    EXPECT_TRUE(model->Go()->Go()->FindChild("Bip/Head")->ActiveSelf()) << "applied at once";
    model->SetEffectVisible("/", false);
    EXPECT_FALSE(model->Go()->Go()->FindChild("role")->ActiveSelf()) << "the model's own children";
    model->SetModel(2);
    ASSERT_TRUE(FrameUntil([&] { return model->ModelCompleted(); }));
    SceneObject* go = model->Go()->Go();
    EXPECT_FALSE(go->FindChild("Bip/Head")->ActiveSelf()) << "the stored switch again, not the later ones";
    EXPECT_TRUE(go->FindChild("role")->ActiveSelf());
}

TEST_F(RoleModelEffectsTest, AnEffectSwitchedOffWhileLoadingIsDroppedWhenItArrives)
{
    RoleModel* model = SelfWithModel();
    const uint64_t id = model->CreateRoleEffect("late", true, "201;/");
    EXPECT_TRUE(model->IsEffectLoading(id));
    // The bundle is still on its way, so there is no object to remove; the call returns the id,
    // and the answer has to be discarded on arrival.
    EXPECT_EQ(model->CreateRoleEffect("late", false, ""), id);
    // A second effect with the same key that stays on. Once it is built, it shows that the key's
    // bundle loads, so the missing object of the first effect is not just a failed load.
    const uint64_t kept = model->CreateParticleRoleEffect(7, true);
    ASSERT_TRUE(Built(*model, kept));
    // An absent object proves nothing while a load is open, so the test waits until no request is
    // pending and then steps a little further for a late build to appear.
    ASSERT_TRUE(FrameUntil([&] { return resources->PendingCount() == 0; }));
    Step(3);
    EXPECT_EQ(model->EffectObj(id), nullptr);
    EXPECT_FALSE(model->IsEffectLoading(id));
    SceneObject* go = model->Go()->Go();
    // Effect objects carry their key as name, so counting children named "201" would also find an
    // object that was hung on the model but no longer belongs to any id.
    std::size_t effects = 0;
    for (std::size_t i = 0; i < go->ChildCount(); ++i)
    {
        effects += go->Child(i)->Name() == std::to_string(kEffect) ? 1 : 0;
    }
    EXPECT_EQ(effects, 1u) << "only the particle copy hangs on the model";
}

TEST_F(RoleModelEffectsTest, AnEffectKeyThatIsNotANumberLoadsNothingWithOneWarning)
{
    RoleModel* model = SelfWithModel();
    const std::size_t before = Warnings();
    // The text has both a key and a node, but "glow" cannot be read as a number. The effect still
    // gets an id, while no load starts and one warning is written.
    const uint64_t id = model->CreateRoleEffect("bad", true, "glow;/");
    EXPECT_NE(id, 0u) << "the effect stays booked";
    EXPECT_FALSE(model->IsEffectLoading(id));
    EXPECT_EQ(Warnings(), before + 1);
    // Each text doubles as the effect's name, which keeps the names distinct. They lack the
    // separator, the key and the node in turn.
    for (const char* param : {"201", ";/", "201;"})
    {
        EXPECT_FALSE(model->IsEffectLoading(model->CreateRoleEffect(param, true, param))) << param;
    }
    EXPECT_EQ(Warnings(), before + 1) << "texts without both sides load nothing, silently";
}

TEST_F(RoleModelEffectsTest, TheShadowKeepsItsWorldSizeAndAFightersIsLarger)
{
    // The range row for model 1 feeds two results below: the three sizes become the click box's
    // size, and RightPosHeight becomes the model height of 1.6.
    auto range = std::make_shared<ModelRange>();
    range->ID = 1;
    range->CenterY = 0.5f;
    range->SizeX = 0.4f;
    range->SizeY = 1.2f;
    range->SizeZ = 0.3f;
    range->RightPosHeight = 1.6f;
    ModelRangeDataPool::Instance().Add(1, range);
    struct Case
    {
        eRoleType type;
        float scale;
        float worldSize;
    };
    uint64_t guid = 4294967297ull;
    // The shadow is a child of the model and would grow with it, so its own scale has to make up
    // for the model's. At scale 2 a local size of 0.5 gives the world size 1; for the Actor at
    // scale 1 the expected size is 1.5.
    for (const Case& c : {Case{eRoleType::Player, 1.0f, 1.0f}, Case{eRoleType::Player, 2.0f, 1.0f},
                          Case{eRoleType::Actor, 1.0f, 1.5f}})
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " x" + std::to_string(c.scale));
        Role* role = Add(c.type, guid++, c.type == eRoleType::Player);
        role->Data()->SetIsLimitVisible(true);
        RoleModel* model = role->Model();
        model->SetScale(c.scale);
        model->SetModel(1);
        ASSERT_TRUE(
            FrameUntil([&] { return model->ModelCompleted() && model->ShadowMeshRender() != nullptr; }));
        // The renderer can be there before its final material, so the shader name is awaited
        // separately before the material's texture is read.
        ASSERT_TRUE(FrameUntil(
            [&] { return model->ShadowMeshRender()->SharedMaterial()->ShaderName() == "Role/Shadow"; }));
        SceneObject* shadow = model->ShadowObj()->Go();
        EXPECT_EQ(model->ShadowObj()->Name(), "Shadow");
        EXPECT_EQ(shadow->Parent(), model->Go()->Go());
        EXPECT_EQ(shadow->Layer(), RoleModel::RoleLayer);
        EXPECT_NEAR(shadow->GetTransform().LossyScale().x, c.worldSize, 1e-5f);
        EXPECT_NEAR(shadow->GetTransform().localEulerAngles().x, 90.0f, 1e-3f) << "lying flat";
        ASSERT_NE(model->ShadowMeshRender()->SharedMaterial()->MainTexture(), nullptr);
        EXPECT_EQ(model->ShadowMeshRender()->SharedMaterial()->MainTexture()->Width(), 4)
            << "the picture decoded";

        Platform::Engine::BoxCollider* box = model->Box();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->IsTrigger());
        EXPECT_EQ(box->Size(), (Platform::Engine::Vector3{0.4f, 1.2f, 0.3f}));
        EXPECT_FLOAT_EQ(model->ModelHeight(), 1.6f);
        // Turning the box off only disables the component; it stays on the model until the model
        // is destroyed.
        model->SetBoxState(false);
        EXPECT_FALSE(box->Enabled());

        // The shadow and the collider's holder outlive the model, which is why the shadow pointer
        // taken above can still be read. The shadow is renamed to its waiting name and has no
        // parent, and the holder is switched off.
        model->DestroyModel();
        EXPECT_EQ(model->Box(), nullptr) << "the box goes with the model";
        EXPECT_EQ(model->ShadowObj()->Name(), RoleModel::WAIT_SHADOW_NAME);
        EXPECT_EQ(shadow->Parent(), nullptr) << "detached before the model returns to its pool";
        EXPECT_FALSE(model->ColliderObj()->Go()->ActiveSelf());
    }
}

} // namespace
