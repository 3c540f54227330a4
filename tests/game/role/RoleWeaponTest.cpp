// Weapons on the role's bones over the real model pool: parts re-hung on a model that completes after
// them, also while one still loads, the transparency on the parts and their enhancement effects,
// effects replaced on their own for a new effect id, and the parts' clips and numbered children.

#include "tests/game/role/RoleModelTestSupport.h"

#include "framework/resource/AnimationClipPool.h"
#include "game/role/base/RoleUtility.h"
#include "game/role/core/RoleWeapon.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Material.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "protocol/messages/gs_role.h"
#include "tables/scenes.h"
#include "tables/settings_framework.h"

namespace
{

using namespace RoleModelTesting;
using CorvaGame::RoleUtility;
using CorvaGame::RoleWeapon;

// Drives the weapon element of the own role with a weapon made of two parts, both meant for the
// head bone. The fixture fills the bone, weapon and bundle data, then creates the role; a test
// sets a weapon id, a model or an effect id and runs frames until the loads have arrived. Parts
// and role model load independently, so either may be ready first. Later checks look at the parts'
// parents, materials, clips and children, and a derived fixture adds enhancement effects that hang
// below the parts.
constexpr uint16_t kWeapon = 7;
constexpr int32_t kParts[] = {301, 302};

// Holds the own role and its weapon element as plain pointers, fetched anew in SetUp for every
// test. The tables it fills are global and have to be emptied again in TearDown.
class RoleWeaponTest : public RoleModelFixture
{
protected:
    void SetUp() override
    {
        RoleModelFixture::SetUp();
        auto bones = std::make_shared<ModelBoneConfig>();
        auto head = std::make_shared<ModelBone>();
        head->BoneType = eModelBoneType::Head;
        head->NodePath = "Bip/Head";
        bones->BoneData.push_back(head);
        ModelBoneConfigDataPool::Instance().Add(0, bones);
        // Numbers the rows of the one weapon: resource 301 becomes part 1 and 302 part 2, both
        // under weapon id 7.
        int32_t part = 0;
        for (const int32_t key : kParts)
        {
            // The tree below the root serves different tests: the blade takes a material, the
            // children 5 and -1 are switched by number, and the tassel has a name that is no
            // number. The root's clips include 13 and -01, which the clip test looks up.
            AddBundle(
                key, "Weapon/W" + std::to_string(key), "Assets/Weapon/w" + std::to_string(key) + ".template",
                {{"template", "w",
                  "w|Animation(00=1;13=1;-01=1)\nw/blade|MeshRenderer\nw/5|Transform\nw/-1|Transform\nw/"
                  "tassel|Transform"}});
            auto row = std::make_shared<Weapon>();
            row->ID = kWeapon;
            row->ID2 = ++part;
            row->BoneType = eModelBoneType::Head;
            row->ResKey = key;
            WeaponDataPool::Instance().Add(kWeapon, row->ID2, row);
        }
        self = AddSelf();
        weapon = self->Weapon();
        // A fatal failure in SetUp keeps the test body from running, so the tests use the pointer
        // without checking it.
        ASSERT_NE(weapon, nullptr);
    }

    // The additions of this fixture go first and the base's teardown runs last. Clearing the model
    // objects drops idle parts, which the next test could otherwise be handed at once instead of
    // loading its own.
    void TearDown() override
    {
        WeaponDataPool::Instance().Clear();
        ModelBoneConfigDataPool::Instance().Clear();
        ParticleCfgDataPool::Instance().Clear();
        CorvaFramework::ModelObject::Clear();
        RoleModelFixture::TearDown();
    }

    bool AllPartsOnTheHead() const
    {
        // Compared with the expected count first, because the loop below would accept an empty
        // list and a wait would end before any part had arrived.
        if (weapon->Models().size() != std::size(kParts))
        {
            return false;
        }
        for (const auto& part : weapon->Models())
        {
            const Platform::Engine::Transform* parent = part->transform()->Parent();
            // A part that is ready but has no parent counts as not hung yet.
            if (parent == nullptr || parent->GetSceneObject().Name() != "Head")
            {
                return false;
            }
        }
        return true;
    }

    Role* self = nullptr;
    RoleWeapon* weapon = nullptr;
};

TEST_F(RoleWeaponTest, PartsReadyBeforeTheModelAreReHungAndAPartStillLoadingIsNotAskedForAgain)
{
    weapon->WeaponModelID(kWeapon);
    // Both parts are asked for at once, and neither can be in the list of models before frames
    // have run.
    ASSERT_EQ(weapon->PendingParts().size(), 2u);
    ASSERT_TRUE(FrameUntil([&] { return weapon->Models().size() == 2; }));
    // A copy of the list, so the later comparisons set the parts as they were against the parts as
    // they are. Equal lists mean that the same parts were kept, not that equal ones were loaded
    // again.
    const auto first = weapon->Models();
    weapon->WeaponModelID(kWeapon);
    EXPECT_EQ(weapon->Models(), first) << "the same weapon again changes nothing";

    // The model completes after the parts: the same parts hang on its head bone, shown at scale 1.2.
    self->Model()->SetModel(1);
    ASSERT_TRUE(FrameUntil([&] { return self->Model()->ModelCompleted(); }));
    EXPECT_EQ(weapon->Models(), first);
    EXPECT_TRUE(AllPartsOnTheHead());
    for (const auto& part : first)
    {
        EXPECT_TRUE(part->Active());
        EXPECT_FLOAT_EQ(part->LocalScale().x, 1.2f);
    }

    // A forced re-take while a part still loads asks for nothing again: the loading parts hang
    // themselves when ready.
    weapon->WeaponModelID(0);
    EXPECT_TRUE(weapon->Models().empty()) << "0 takes the weapon away";
    CorvaFramework::ModelObject::Clear(); // no idle part to hand out at once
    // With both budgets at 0 the loads cannot finish, which keeps the parts pending while the
    // forced take below runs.
    resources->budget = 0;
    module->budget = 0;
    weapon->WeaponModelID(kWeapon);
    const auto pending = weapon->PendingParts();
    weapon->TakeWeapon(true);
    EXPECT_EQ(weapon->PendingParts(), pending);
    // From here on the loads may finish. No further call is made on the weapon, so the parts reach
    // the head through their own completion.
    resources->budget = 100;
    module->budget = 100;
    ASSERT_TRUE(FrameUntil([&] { return AllPartsOnTheHead(); }));
}

TEST_F(RoleWeaponTest, TransparencyReachesEveryPartAndATextThatIsNoNumberChangesNothing)
{
    self->Model()->SetModel(1);
    ASSERT_TRUE(FrameUntil([&] { return self->Model()->ModelCompleted(); }));
    weapon->WeaponModelID(kWeapon);
    ASSERT_TRUE(FrameUntil([&] { return AllPartsOnTheHead(); }));
    std::vector<Platform::Engine::MeshRenderer*> blades;
    for (const auto& part : weapon->Models())
    {
        auto* blade = part->gameObject()->FindChild("blade")->GetComponent<Platform::Engine::MeshRenderer>();
        // Each blade gets a material of its own, so an alpha found on one part cannot have come
        // from the other.
        blade->SetSharedMaterial(std::make_shared<Platform::Engine::Material>("blade"));
        blades.push_back(blade);
    }
    struct Case
    {
        const char* text;
        float alpha;
    };
    // The order matters: "half" expects the 0.6 that the case before it left behind.
    for (const Case c : {Case{"0.6", 0.6f}, Case{"half", 0.6f}, Case{"1", 1.0f}})
    {
        SCOPED_TRACE(c.text);
        // The alpha travels as text in the internal message, so the weapon has to parse it before
        // it can pass it on to the parts.
        weapon->OnInternalMessage(eRoleEleInternalMessage::MaterialAlphaChange, c.text);
        for (auto* blade : blades)
        {
            EXPECT_FLOAT_EQ(blade->GetMaterial()->GetFloat("_AlphaScale"), c.alpha);
        }
    }
    EXPECT_TRUE(log.Contains("transparency \"half\" is no number"));
}

TEST_F(RoleWeaponTest, APartPlaysTheMovementsClipAndShowsTheChildOfThatNumber)
{
    weapon->WeaponModelID(kWeapon);
    ASSERT_TRUE(FrameUntil([&] { return weapon->Models().size() == 2; }));
    Platform::Engine::Transform* part = weapon->Models().front()->transform();
    auto* animation = part->GetSceneObject().GetComponent<Platform::Engine::Animation>();
    ASSERT_NE(animation, nullptr);

    // The movement number is given as text and selects the clip whose name has two digits; 13
    // needs no padding.
    RoleUtility::PlayWeaponAnimation(0, "13", part);
    Platform::Engine::AnimationState* state = animation->GetState("13");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->EffectiveWrapMode(), Platform::Engine::WrapMode::Loop);
    EXPECT_EQ(animation->Clip(), state->Clip()) << "an idle clip becomes the default one";
    EXPECT_FLOAT_EQ(state->speed, 1.1f);
    RoleUtility::PlayWeaponAnimation(0, "x", part);
    EXPECT_TRUE(log.Contains("clipName:x is error"));
    // A negative movement number is written with its sign before two digits.
    Platform::Engine::AnimationState* none = animation->GetState("-01");
    // The state is fetched before the clip is played, and its speed is read afterwards through the
    // same pointer. A speed of 1.1 then shows that "-1" reached the clip named "-01".
    ASSERT_NE(none, nullptr);
    RoleUtility::PlayWeaponAnimation(0, "-1", part);
    EXPECT_FLOAT_EQ(none->speed, 1.1f);

    struct Case
    {
        const char* clip;
        bool five, fallback, tassel; // active afterwards
    };
    // The cases build on each other. 5 has a child of its own, which is shown while -1 is hidden;
    // 7 has none, so -1 is shown instead; 91 must leave what 7 set. The tassel stays active
    // throughout since its name is no number.
    for (const Case c : {Case{"5", true, false, true}, Case{"7", false, true, true},
                         Case{"91", false, true, true} /* out of range: unchanged */})
    {
        SCOPED_TRACE(c.clip);
        RoleUtility::SwitchWeaponChild(c.clip, part);
        EXPECT_EQ(part->GetSceneObject().FindChild("5")->ActiveSelf(), c.five);
        EXPECT_EQ(part->GetSceneObject().FindChild("-1")->ActiveSelf(), c.fallback);
        EXPECT_EQ(part->GetSceneObject().FindChild("tassel")->ActiveSelf(), c.tassel);
    }
}

// An enhancement effect: a glowing mesh, a particle system and a child named by the fight stand movement.
class RoleWeaponEffectTest : public RoleWeaponTest
{
protected:
    // Ties an effect id to a bundle through its particle row. The two numbers differ, as in 9 and
    // 401, so mixing up id and resource key would find nothing.
    void AddEffect(uint64_t id, int32_t key)
    {
        AddBundle(
            key, "Effect/E" + std::to_string(key), "Assets/Effect/e" + std::to_string(key) + ".template",
            {{"template", "e", "e|Transform\ne/glow|MeshRenderer\ne/spark|ParticleSystem\ne/13|Transform"}});
        auto row = std::make_shared<ParticleCfg>();
        row->Id = id;
        row->ResKey = key;
        ParticleCfgDataPool::Instance().Add(id, row);
    }

    // Searches depth first, starting with the given object itself. A null start gives null, so the
    // result of a FindChild can be passed in directly. An object of the right name without the
    // component ends the search in its own branch, and the siblings are still tried.
    template <class T> static T* Below(Platform::Engine::SceneObject* go, const std::string& name)
    {
        if (go == nullptr)
        {
            return nullptr;
        }
        if (go->Name() == name)
        {
            return go->GetComponent<T>();
        }
        for (std::size_t i = 0; i < go->ChildCount(); ++i)
        {
            if (T* found = Below<T>(go->Child(i), name))
            {
                return found;
            }
        }
        return nullptr;
    }

    // The effect of the given id under every part, loaded.
    bool EffectsLoaded(uint64_t id) const
    {
        // An empty weapon has as many effects as parts, namely none, and is therefore refused
        // separately.
        if (weapon->EffectCount() != weapon->Models().size() || weapon->Models().empty())
        {
            return false;
        }
        for (const auto& part : weapon->Models())
        {
            // The effect hangs below its part under its id as name. The spark comes from the
            // bundle, so finding it tells that the content has arrived and not just the named
            // object.
            Platform::Engine::SceneObject* effect = part->gameObject()->FindChild(std::to_string(id));
            if (effect == nullptr || Below<Platform::Engine::ParticleSystem>(effect, "spark") == nullptr)
            {
                return false;
            }
        }
        return true;
    }

    // Builds the notice that is handed straight to the weapon element, without a network. An
    // effect of 0 stands for none.
    static NetworkProtocol::RoleAppNtf::Ptr Appearance(uint32_t weaponModel, int64_t effect)
    {
        auto message = NetworkProtocol::RoleAppNtf::Create();
        message->weapon = weaponModel;
        message->weapon_effect_id = effect;
        return message;
    }
};

TEST_F(RoleWeaponEffectTest, TransparencyGivesTheAlphaTableAndANewEffectIdReplacesOnlyTheEffects)
{
    AddEffect(9, 401);
    AddEffect(10, 402);
    self->Model()->SetModel(1);
    ASSERT_TRUE(FrameUntil([&] { return self->Model()->ModelCompleted(); }));
    // Set before the weapon, so the parts pick up their effect as they are taken.
    weapon->WeaponEffectID(9);
    weapon->WeaponModelID(kWeapon);
    ASSERT_TRUE(FrameUntil([&] { return AllPartsOnTheHead() && EffectsLoaded(9); }));

    // These pointers lead into the loaded parts and effects. The glows and sparks must not be used
    // after the effect id changes below, because their objects are replaced then.
    std::vector<Platform::Engine::MeshRenderer*> blades, glows;
    std::vector<Platform::Engine::ParticleSystem*> sparks;
    for (const auto& part : weapon->Models())
    {
        Platform::Engine::SceneObject* go = part->gameObject();
        auto* blade = go->FindChild("blade")->GetComponent<Platform::Engine::MeshRenderer>();
        blade->SetSharedMaterial(std::make_shared<Platform::Engine::Material>("blade"));
        blades.push_back(blade);
        auto* glow = Below<Platform::Engine::MeshRenderer>(go->FindChild("9"), "glow");
        auto material = std::make_shared<Platform::Engine::Material>("glow");
        // The effect mesh is judged by the alpha of this colour, so the material needs the
        // property before the message arrives.
        material->SetColor("_TintColor", Platform::Engine::Color(1, 1, 1, 1));
        glow->SetSharedMaterial(material);
        glows.push_back(glow);
        sparks.push_back(Below<Platform::Engine::ParticleSystem>(go->FindChild("9"), "spark"));
    }
    struct Case
    {
        const char* text;
        // Parts and particles take the alpha as sent, effect meshes half of it: 0.6 gives 0.3.
        float parts, effectMeshes, particles;
    };
    // The second case expects 0.5 on the meshes, so the alpha comes from the message and is not
    // multiplied onto the 0.3 left by the first.
    for (const Case c : {Case{"0.6", 0.6f, 0.3f, 0.6f}, Case{"1", 1.0f, 0.5f, 1.0f}})
    {
        SCOPED_TRACE(c.text);
        weapon->OnInternalMessage(eRoleEleInternalMessage::MaterialAlphaChange, c.text);
        for (auto* blade : blades)
        {
            EXPECT_FLOAT_EQ(blade->GetMaterial()->GetFloat("_AlphaScale"), c.parts);
        }
        for (auto* glow : glows)
        {
            EXPECT_FLOAT_EQ(glow->GetMaterial()->GetColor("_TintColor").a, c.effectMeshes);
        }
        for (auto* spark : sparks)
        {
            EXPECT_FLOAT_EQ(spark->main().startColor.color.a, c.particles);
        }
    }

    // The same weapon with a new effect id: the parts stay, the effects are replaced.
    const auto parts = weapon->Models();
    // The weapon id repeats the current one, so just the effect differs.
    weapon->OnRoleAppNtf(*Appearance(kWeapon, 10));
    EXPECT_EQ(weapon->Models(), parts);
    // The effect count has to equal the number of parts again, so an old effect still being
    // counted would keep this wait from ending.
    ASSERT_TRUE(FrameUntil([&] { return EffectsLoaded(10); }));
    for (const auto& part : parts)
    {
        EXPECT_EQ(part->gameObject()->FindChild("9"), nullptr) << "the old effect is gone";
    }

    // Another weapon (none): the effects go first, then the parts.
    weapon->OnRoleAppNtf(*Appearance(0, 0));
    // Checked without running a frame: taking the weapon away has to work at once.
    EXPECT_EQ(weapon->EffectCount(), 0u);
    EXPECT_TRUE(weapon->Models().empty());
}

// No particle row is added for 77. The wait looks at the parts alone, since no effect will ever
// arrive, and the message must end in the id that was not found.
TEST_F(RoleWeaponEffectTest, AnEffectIdWithoutParticleRowIsLoggedAndTheWeaponShowsWithoutIt)
{
    weapon->WeaponEffectID(77);
    weapon->WeaponModelID(kWeapon);
    ASSERT_TRUE(FrameUntil([&] { return weapon->Models().size() == 2; }));
    EXPECT_EQ(weapon->EffectCount(), 0u);
    EXPECT_TRUE(log.Contains("武器强化特效 资源或配置错误:77"));
}

} // namespace
