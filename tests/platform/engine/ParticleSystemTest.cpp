/*
 * Runs particle systems, material instances and random ranges against a live engine and checks
 * what comes back. The fixture fixes the length of a frame, so a count of steps stands for a known
 * stretch of time. The particle test changes one system's settings between runs and reads its
 * clock after counted steps. The other two tests call the engine directly and do not step it.
 */
#include "platform/engine/ParticleSystem.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Random.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TemplateComponents.h"
#include "tests/fixtures/EngineHarness.h"

using namespace Platform::Engine;

namespace
{

class ParticleSystemTest : public CorvaTest::EngineTest
{
protected:
    ParticleSystemTest() : CorvaTest::EngineTest(Options()) {}

    static CorvaTest::EngineHarnessOptions Options()
    {
        CorvaTest::EngineHarnessOptions options;
        // An eighth of a second is exact in binary, so sums of frames can be compared with
        // EXPECT_EQ.
        options.frameDelta = 0.125;
        return options;
    }
};

TEST_F(ParticleSystemTest, APlayingSystemWaitsOutItsDelayThenLoopsOrStopsAtItsDuration)
{
    SceneObject* go = SceneObject::Create("fx");
    auto* system = go->AddComponent<ParticleSystem>();
    ASSERT_NE(system->Renderer(), nullptr) << "a system comes with its renderer";
    EXPECT_TRUE(system->IsPlaying()) << "plays on awake";
    // The system is already playing once it is added, so it is stopped and started again for the
    // new delay to run from its beginning.
    system->Stop();
    system->main().duration = 1.0F;
    system->main().loop = false;
    system->main().startDelay = 0.25F;
    system->Play();
    Step(2);
    EXPECT_EQ(system->Time(), 0.0F) << "the start delay runs first";
    // Six frames make 0.75 s; less the 0.25 s of delay, 0.5 s remain on the clock.
    Step(4);
    EXPECT_EQ(system->Time(), 0.5F);
    Step(4);
    EXPECT_FALSE(system->IsPlaying()) << "a system that does not loop stops at its duration";
    EXPECT_EQ(system->Time(), 0.0F);

    system->main().loop = true;
    system->main().startDelay = 0.0F;
    system->main().simulationSpeed = 2.0F;
    system->Play();
    // 5 frames * 0.125 * speed 2 = 1.25 s; the clock wraps at the duration of 1 and stands at
    // 0.25.
    Step(5);
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_EQ(system->Time(), 0.25F) << "twice as fast, starting over at the duration";

    go->SetActive(false);
    Step(4);
    EXPECT_EQ(system->Time(), 0.25F) << "an inactive object's system does not advance";
}

TEST_F(ParticleSystemTest, RenderersHandOutTheirOwnMaterialInstanceAndTemplatesAddTheirComponents)
{
    SceneObject* go = SceneObject::Create("mesh");
    AddTemplateComponents(*go, "Transform,MeshRenderer,ParticleSystem,Light");
    auto* renderer = go->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(go->GetComponent<ParticleSystem>(), nullptr);
    EXPECT_EQ(go->GetComponents<Renderer>().size(), 2u) << "the mesh renderer and the system's own";
    EXPECT_EQ(renderer->GetMaterial(), nullptr) << "no material, no instance";

    auto shared = std::make_shared<Material>("water", "Unlit/Texture");
    shared->SetColor("_TintColor", Color(1, 1, 1, 0.5F));
    renderer->SetSharedMaterial(shared);
    std::shared_ptr<Material> own = renderer->GetMaterial();
    ASSERT_NE(own, shared);
    EXPECT_EQ(renderer->GetMaterial(), own) << "made once";
    EXPECT_EQ(own->ShaderName(), "Unlit/Texture");
    EXPECT_TRUE(own->HasProperty("_TintColor"));
    EXPECT_FALSE(own->HasProperty("_MainTex"));
    own->SetTextureOffset("_MainTex", {0.5F, 0});
    EXPECT_FALSE(shared->HasProperty("_MainTex")) << "the shared material is untouched";
    // The renderer has held the instance since GetMaterial, so destroying it leaves no material to
    // answer, although shared still lives.
    Material::Destroy(own);
    EXPECT_EQ(renderer->SharedMaterial(), nullptr) << "a destroyed material is not answered";
}

TEST_F(ParticleSystemTest, RandomRangesRepeatAfterSeedingAndKeepTheirBounds)
{
    Random::InitState(7);
    const float first = Random::Range(2.0F, 3.0F);
    Random::InitState(7);
    EXPECT_EQ(Random::Range(2.0F, 3.0F), first);
    for (int i = 0; i < 200; ++i)
    {
        const float f = Random::Range(2.0F, 3.0F);
        EXPECT_TRUE(f >= 2.0F && f <= 3.0F) << f;
        // The whole-number range leaves out its upper bound: 0, 1 or 2 here. The float range may
        // return it.
        const int n = Random::Range(0, 3);
        EXPECT_TRUE(n >= 0 && n < 3) << n;
    }
    // An empty or reversed range answers its first bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(4.0F, 1.0F), 4.0F);
}

} // namespace
