/*
 * Follows a particle effect from its creation by table row or asset key, through the pooled load,
 * to the instance shown under the effect's own object, and on to its give-back. Overrides can be
 * written at any point: those written while the load is pending are kept and applied on arrival,
 * before subscribers are told, and later ones act on the shown instance at once. The model pool is
 * shared by the effects, so its records show whether an instance is in use, idle or taken up
 * again. The tests wait for the main object before looking at its particle systems.
 */
#include "framework/model/ParticleCGameObject.h"
#include "tests/framework/model/ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/model/ModelPool.h"
#include "platform/engine/Renderer.h"

using namespace CorvaFramework;
using Platform::Engine::Color;
using Platform::Engine::Material;
using Platform::Engine::MeshRenderer;
using Platform::Engine::ParticleSystem;
using Platform::Engine::SceneObject;

namespace ResourceTest
{
namespace
{

class ParticleObjectTest : public ParticleFixture
{
protected:
    // Active state and speed are copied at the moment of the call; read from the instance later,
    // they could not show whether activation and overrides came before the notice.
    struct Loaded
    {
        std::string key;
        SceneObject* instance;
        bool active;
        float simulationSpeed;
    };

    // Records what subscribers see when told: the instance's state at that moment.
    ParticleCGameObject::OnParticleEffectLoaded Recorder()
    {
        // Writes to the fixture's own list, so several effects may share it. The system is used
        // without a null check, which requires a ParticleSystem on the instance's root.
        return [this](const std::string& key, SceneObject* instance) {
            auto* system = instance->GetComponent<ParticleSystem>();
            loaded.push_back({key, instance, instance->ActiveSelf(), system->main().simulationSpeed});
        };
    }

    // The main object is null until the load arrives and null again after Destroy.
    bool Shown(const ParticleCGameObject& effect) const { return effect.MainGO() != nullptr; }

    // Valid only once the effect is shown, as MainGO is used unchecked. An empty path means the
    // root itself, and an unknown path gives null.
    ParticleSystem* SystemAt(ParticleCGameObject& effect, const std::string& path)
    {
        SceneObject* root = effect.MainGO()->Go();
        SceneObject* go = path.empty() ? root : root->FindChild(path);
        return go != nullptr ? go->GetComponent<ParticleSystem>() : nullptr;
    }

    std::vector<Loaded> loaded;
};

TEST_F(ParticleObjectTest, OverridesWrittenBeforeTheEffectArrivesReachItWhenItIsShown)
{
    AddEffect(5);
    // Row 77 names asset 5 and a duration of 1.5. The effect is created by the row's number, but
    // its AssetKey becomes "5".
    std::shared_ptr<ParticleCfg> row = AddRow(77, 5, 1.5F);
    row->Looping = false;
    row->StartDelay = 0.25F;
    row->StartLifetime = 2.0F;
    row->StartSpeed = 3.0F;
    row->StartColor = Color(1, 0, 0, 0.5F);
    auto parent = CGameObject::Create("owner");
    // Set before the effect is created, because the effect takes its layer from the owner and the
    // instance takes it in turn.
    parent->Layer(9);

    auto effect = ParticleCGameObject::CreateParticle("click", 77, parent, Recorder());
    ASSERT_NE(effect, nullptr);
    // Both values must be written before the first step, while there is no particle system they
    // could reach.
    effect->SimulationSpeed(2.0F);
    effect->OrderInLayer(7);
    EXPECT_NE(effect->prefabCallBackId, 0u) << "the load is pending";
    EXPECT_EQ(effect->Go()->Name(), "click");
    EXPECT_EQ(effect->Go()->Parent(), parent->Go());
    EXPECT_EQ(effect->Layer(), 9) << "the owner's layer";
    EXPECT_EQ(effect->AssetKey(), "5");
    EXPECT_FALSE(Shown(*effect));

    ASSERT_TRUE(StepUntil([&] { return Shown(*effect); }));
    // The pending id is cleared once the object has arrived, so a later cancel has nothing to act
    // on.
    EXPECT_EQ(effect->prefabCallBackId, 0u);
    SceneObject* instance = effect->MainGO()->Go();
    EXPECT_EQ(instance->Parent(), effect->Go());
    EXPECT_EQ(instance->Name(), "click") << "the main object is named by the key";
    EXPECT_EQ(instance->Layer(), 9);
    EXPECT_TRUE(instance->ActiveSelf());

    ParticleSystem* own = SystemAt(*effect, "");
    EXPECT_FLOAT_EQ(own->main().duration, 1.5F);
    EXPECT_FALSE(own->main().loop);
    EXPECT_FLOAT_EQ(own->main().startDelay.constant, 0.25F);
    EXPECT_FLOAT_EQ(own->main().startLifetime.constant, 2.0F);
    EXPECT_FLOAT_EQ(own->main().startSpeed.constant, 3.0F);
    ParticleSystem* glow = SystemAt(*effect, "glow");
    EXPECT_FLOAT_EQ(glow->main().duration, 5.0F) << "timing reaches only the main object's own system";
    EXPECT_EQ(glow->main().startColor.color.g, 0.0F) << "the colour reaches every system";
    EXPECT_FLOAT_EQ(glow->main().startColor.color.a, 0.5F);
    // Unlike the timing values, speed and draw order reach the children as well as the root.
    for (const char* path : {"", "glow", "trail"})
    {
        ParticleSystem* system = SystemAt(*effect, path);
        EXPECT_FLOAT_EQ(system->main().simulationSpeed, 2.0F) << "speed set before arrival, at " << path;
        EXPECT_EQ(system->Renderer()->SortingOrder(), 7) << "draw order set before arrival, at " << path;
    }

    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].key, "5") << "subscribers get the asset key, not the wrapper's";
    EXPECT_EQ(loaded[0].instance, instance);
    EXPECT_TRUE(loaded[0].active) << "told after activation";
    EXPECT_FLOAT_EQ(loaded[0].simulationSpeed, 2.0F) << "told after the overrides";
    EXPECT_EQ(effect->ResoureNames().size(), 1u);

    EXPECT_EQ(ParticleCGameObject::CreateParticle("none", 78, parent), nullptr) << "no such row";
}

TEST_F(ParticleObjectTest, OverridesWrittenAfterwardsApplyAtOnceAndTheTintKeepsItsAlpha)
{
    AddEffect(5);
    // The text form takes the asset key directly, so no table row supplies overrides here.
    auto effect = ParticleCGameObject::CreateParticle("fx", "5", nullptr);
    ASSERT_TRUE(StepUntil([&] { return Shown(*effect); }));
    SceneObject* glowObject = effect->MainGO()->Go()->FindChild("glow");
    auto tinted = std::make_shared<Material>("glow", "Particles/Additive");
    // The alpha 0.25 differs from the 1 written below, so the check can tell a kept alpha from an
    // overwritten one.
    tinted->SetColor("_TintColor", Color(0.5F, 0.5F, 0.5F, 0.25F));
    glowObject->GetComponent<MeshRenderer>()->SetSharedMaterial(tinted);
    // Switched off before any override is written, to separate the colour, which reaches inactive
    // systems, from speed and draw order, which do not.
    effect->MainGO()->Go()->FindChild("trail")->SetActive(false);

    effect->StartColor(Color(1, 0.5F, 0, 1));
    // SharedMaterial returns the renderer's own instance by now, which is why the red of tinted is
    // still 0.5 while this one reads 1.
    const Color tint = glowObject->GetComponent<MeshRenderer>()->SharedMaterial()->GetColor("_TintColor");
    EXPECT_EQ(tint.r, 1.0F);
    EXPECT_EQ(tint.g, 0.5F);
    EXPECT_EQ(tint.b, 0.0F);
    EXPECT_EQ(tint.a, 0.25F) << "the material's alpha is kept";
    EXPECT_EQ(tinted->GetColor("_TintColor").r, 0.5F) << "the renderer's own instance changes, not the shared one";
    EXPECT_EQ(SystemAt(*effect, "trail")->main().startColor.color.g, 0.5F) << "inactive systems get the colour";

    effect->SimulationSpeed(3.0F);
    effect->OrderInLayer(4);
    EXPECT_FLOAT_EQ(SystemAt(*effect, "glow")->main().simulationSpeed, 3.0F);
    EXPECT_FLOAT_EQ(SystemAt(*effect, "trail")->main().simulationSpeed, 1.0F) << "inactive systems keep theirs";
    EXPECT_EQ(SystemAt(*effect, "trail")->Renderer()->SortingOrder(), 0);
    EXPECT_EQ(SystemAt(*effect, "")->Renderer()->SortingOrder(), 4);
    // The root and glow; the inactive trail is not counted.
    EXPECT_EQ(effect->Particles().size(), 2u);
    effect->SetMember(static_cast<int32_t>(ParticleCGameObject::eParticleMember::orderInLayer), SValue::Nil);
    EXPECT_EQ(SystemAt(*effect, "")->Renderer()->SortingOrder(), 0) << "a nil draw order reads as 0";
    EXPECT_EQ(effect->OrderInLayer(), 0);

    effect->Duration(0.5F);
    EXPECT_FLOAT_EQ(effect->Particle()->main().duration, 0.5F);
    // Removing an override forgets the stored value but does not put the old one back: the system
    // stays at 0.5 and glow at speed 3.
    effect->Duration(std::nullopt);
    effect->SimulationSpeed(std::nullopt);
    EXPECT_FALSE(effect->Duration().has_value()) << "no value removes the override";
    EXPECT_FALSE(effect->HasMember(static_cast<int32_t>(ParticleCGameObject::eParticleMember::duration)));
    EXPECT_FLOAT_EQ(effect->Particle()->main().duration, 0.5F) << "the effect keeps what was applied";
    EXPECT_FLOAT_EQ(SystemAt(*effect, "glow")->main().simulationSpeed, 3.0F);

    effect->Stop();
    EXPECT_FALSE(effect->Particle()->IsPlaying());
    effect->Play();
    EXPECT_TRUE(effect->Particle()->IsPlaying());
}

TEST_F(ParticleObjectTest, DestroyCancelsAPendingLoadOrGivesTheShownObjectBackForReuse)
{
    AddEffect(5);
    auto pending = ParticleCGameObject::CreateParticle("a", "5", nullptr);
    // Subscribed while the load is pending, so the empty list further down proves that the
    // cancelled load told nobody.
    pending->OnLoadedParticleGameobject.Add(Recorder());
    pending->Destroy();
    EXPECT_TRUE(pending->IsDestroy());
    EXPECT_EQ(pending->prefabCallBackId, 0u);
    EXPECT_EQ(pending->OnLoadedParticleGameobject.Count(), 0) << "subscribers are dropped";
    // The cancelled load still runs to its end and leaves one idle record, which the next effect
    // takes up.
    ASSERT_TRUE(StepUntil([&] { return ModelPool::RecordCount(5) == 1; }));
    EXPECT_FALSE(ModelPool::Has(5)) << "the cancelled load went idle";
    EXPECT_TRUE(loaded.empty());

    // The idle object is handed out inside the load: shown before CreateParticle returns.
    auto shown = ParticleCGameObject::CreateParticle("b", "5", nullptr);
    ASSERT_TRUE(Shown(*shown));
    // Here a nonzero id does not mean a pending load: showing the object clears the id inside the
    // call, and the returned id is stored after that. Use MainGO to tell whether the effect is
    // shown.
    EXPECT_NE(shown->prefabCallBackId, 0u) << "the id Create returned after the object was shown";
    SceneObject* instance = shown->MainGO()->Go();
    // The reference turns false once the object is destroyed, which tells giving back from
    // destroying.
    Platform::Engine::ObjectRef<SceneObject> watch(instance);
    EXPECT_TRUE(ModelPool::Has(5, instance));
    shown->Destroy();
    EXPECT_TRUE(watch) << "given back, not destroyed";
    EXPECT_FALSE(ModelPool::Has(5, instance));
    EXPECT_EQ(ModelPool::RecordCount(5), 1u);
    EXPECT_FALSE(instance->ActiveSelf());
    EXPECT_EQ(shown->Go(), nullptr);
    EXPECT_EQ(shown->MainGO(), nullptr);
    EXPECT_TRUE(shown->ResoureNames().empty());
    // An error that speaks of a leak would mean that the effect ended while still holding a
    // resource.
    for (const std::string& error : log.Errors())
    {
        EXPECT_EQ(error.find("Resoure leak"), std::string::npos) << error;
    }

    auto owner = CGameObject::Create("owner");
    auto child = ParticleCGameObject::CreateParticle("c", "5", owner);
    ASSERT_TRUE(Shown(*child));
    // This goes through the same give-back as Destroy, so key 5 has no object in use afterwards.
    child->Parent(nullptr);
    EXPECT_TRUE(child->IsDestroy()) << "clearing the owner destroys the effect";
    EXPECT_FALSE(ModelPool::Has(5));
}

TEST_F(ParticleObjectTest, ANewAssetKeyGivesTheShownObjectBackAndOnlyTheLatestLoadIsShown)
{
    AddEffect(5);
    AddEffect(6);
    auto effect = ParticleCGameObject::CreateParticle("fx", "5", nullptr);
    effect->OnLoadedParticleGameobject.Add(Recorder());
    ASSERT_TRUE(StepUntil([&] { return Shown(*effect); }));
    SceneObject* first = effect->MainGO()->Go();

    // Setting the key is not skipped when it is unchanged: the object goes idle, is handed out
    // again at once and is announced a second time, still with a single record.
    effect->AssetKey("5");
    ASSERT_TRUE(Shown(*effect)) << "the same key again gives the object back and takes it anew from the idle pool";
    EXPECT_EQ(effect->MainGO()->Go(), first);
    EXPECT_EQ(loaded.size(), 2u) << "shown anew";
    EXPECT_EQ(ModelPool::RecordCount(5), 1u);

    // Two keys while nothing is shown: the earlier load is cancelled, so one instance shows and none leaks.
    effect->AssetKey("6");
    EXPECT_FALSE(ModelPool::Has(5, first)) << "a new key gives the shown object back";
    // Kept to show that a key which is not a number leaves the running load of "6" alone.
    const uint64_t pending = effect->prefabCallBackId;
    effect->AssetKey("x");
    EXPECT_FALSE(effect->LoadResoure("x")) << "not a decimal key";
    EXPECT_EQ(effect->prefabCallBackId, pending) << "the key that is not a number loads nothing";
    effect->AssetKey("6");
    // The last key wins. The object of key 5 went idle when "6" was first set, so it is the one
    // shown again, and the load of "6" is left to end in the pool.
    effect->AssetKey("5");
    // Waits until the cancelled load has really finished; before that, a stale arrival could not
    // be ruled out.
    ASSERT_TRUE(StepUntil([&] { return resources->PendingCount() == 0 && ModelPool::RecordCount(6) >= 1; }));
    // A few more steps give a stale object the chance to appear, so that the single child and
    // single resource name below mean something.
    Step(5);
    ASSERT_TRUE(Shown(*effect));
    EXPECT_EQ(effect->MainGO()->Go(), first);
    EXPECT_EQ(effect->MainGO()->Go()->Parent(), effect->Go());
    EXPECT_EQ(effect->ResoureNames().size(), 1u) << "one instance shown";
    EXPECT_FALSE(ModelPool::Has(6)) << "the stale load went idle";
    EXPECT_EQ(effect->Go()->ChildCount(), 1u);
    effect->Destroy();
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ParticleObjectTest, DelayRemoveEffectCallsBackOnceWithTheKey)
{
    AddEffect(5);
    auto effect = ParticleCGameObject::CreateParticle("spell", "5", nullptr);
    std::vector<std::string> removed;
    // Zero and negative delays start no timer: they neither call back nor keep the 300 ms timer of
    // the same key from being accepted.
    effect->DelayRemoveEffect(0, [&](const std::string& key) { removed.push_back("zero " + key); });
    effect->DelayRemoveEffect(-5, [&](const std::string& key) { removed.push_back("negative " + key); });
    effect->DelayRemoveEffect(300, [&](const std::string& key) { removed.push_back(key); });
    effect->DelayRemoveEffect(100, [&](const std::string& key) { removed.push_back("second " + key); });
    // At 250 ms the refused 100 ms timer would already have fired, while the first still has 50 ms
    // to go; the next 150 ms take it past 300.
    Advance(250);
    EXPECT_TRUE(removed.empty());
    Advance(150);
    EXPECT_EQ(removed, std::vector<std::string>{"spell"}) << "the second timer of the key was refused";
    // Another second shows that the timer does not repeat.
    Advance(1000);
    EXPECT_EQ(removed.size(), 1u);
    effect->Destroy();
}

} // namespace
} // namespace ResourceTest
