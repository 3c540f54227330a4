/*
 * Sends map-effect notices to the particle module and checks which effects it lists, when they
 * come and go, and what becomes of plays still waiting. A notice is written to the wire and read
 * back before it reaches the module, which finds the row for the effect id, numbers the instances
 * and spaces them by the row's duration on the frame timer. The scene's answers are callbacks that
 * read fixture members, so a test changes the scene by changing a member. The bundle and the row
 * must be added before the notice, and timed results show only after frames have run.
 */
#include "framework/model/ParticleModule.h"
#include "tests/framework/model/ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "framework/message/GameMessageIds.h"
#include "framework/model/ModelPool.h"
#include "framework/model/ParticleCGameObject.h"
#include "framework/model/ParticleSceneServices.h"
#include "framework/net/WireReader.h"
#include "framework/net/WireWriter.h"
#include "platform/engine/Time.h"
#include "protocol/messages/gs_session.h"

using namespace CorvaFramework;
using NetworkProtocol::NotifyMapEffect;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector3;

namespace ResourceTest
{
namespace
{

class ParticleModuleTest : public ParticleFixture
{
protected:
    void SetUp() override
    {
        ParticleFixture::SetUp();
        // The base fixture's constructor has already registered and initialised the modules, so
        // the pointer can be fetched here.
        particles = Modules::Particle();
        ASSERT_NE(particles, nullptr) << "InstallModelServices registered the module";
        container = SceneObject::Create("SceneEffectObjs");
        container->SetLayer(3);
        ParticleSceneServices& scene = ParticleSceneServices::Current();
        scene.MapID = [this] { return mapId; };
        // Reads the member at call time: a test that clears the container makes the scene answer
        // null from then on.
        scene.EffectContainer = [this] { return container.Get(); };
        // Counts rows from the other end, so row 10 becomes 89. A result that differs from its
        // input shows that the module asked the scene.
        scene.ChangeLogicPosZ = [](int32_t row, uint16_t) { return 99 - row; };
        scene.ConvertFromGridToPos3 = [](int32_t x, int32_t z)
        { return Vector3(static_cast<float>(x), 1.0F, static_cast<float>(z)); };
    }

    // The notice as the server sends it: written to the wire and read back by the generated class.
    void Notify(uint64_t effect, uint16_t map, uint16_t x, uint16_t y, uint16_t num)
    {
        auto sent = NotifyMapEffect::Create();
        sent->effect_id = effect;
        sent->map_id = map;
        sent->x = x;
        sent->y = y;
        sent->num = num;
        // Unlike any duration used here. Effects still go after their row's duration, so this
        // value does not set the removal time.
        sent->life = 12345;
        WireWriter writer;
        NotifyMapEffect::ToStream(writer, *sent);
        const std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());
        WireReader reader(bytes);
        auto received = NotifyMapEffect::FromStream(reader);
        // A failed ASSERT leaves only this helper; the calling test runs on without the notice.
        ASSERT_NE(received, nullptr);
        particles->OnRecv_NotifyMapEffect(*received);
    }

    // Sorted as text so that comparisons do not depend on the map's order. Numbers compare digit
    // by digit, so a key ending in 10 would come before one ending in 9.
    std::vector<std::string> EffectKeys() const
    {
        std::vector<std::string> keys;
        for (const auto& [key, effect] : particles->Effects())
        {
            keys.push_back(key);
        }
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    // Sent immediately, so the handlers have run when this returns and tests can check straight
    // away.
    void ExitScene() { Modules::Message()->SendImmediate(CorvaGame::GM::ExitScene); }

    ParticleModule* particles = nullptr;
    Platform::Engine::ObjectRef<SceneObject> container;
    uint16_t mapId = 4;
};

// With a duration of 500 and three instances, plays fall at about 0, 500 and 1000 ms and removals
// at 500, 1000 and 1500 ms, so a check shortly after each step finds one effect, and none after
// the last.
TEST_F(ParticleModuleTest, InstancesPlayOneDurationApartAtTheCellAndEachGoesADurationLater)
{
    AddEffect(5);
    AddRow(700, 5, 500.0F);
    CDebug::IsTestState = true;
    // The counter is static, so the expected names are built from its present value and not from
    // 1.
    const int64_t before = ParticleModule::EFFECT_NUM();
    Notify(700, 4, 3, 10, 3);
    EXPECT_EQ(ParticleModule::EFFECT_NUM(), before + 3);
    const std::string first = "SceneEffect_5_Particle_" + std::to_string(before + 1);
    const std::string second = "SceneEffect_5_Particle_" + std::to_string(before + 2);
    const std::string third = "SceneEffect_5_Particle_" + std::to_string(before + 3);
    EXPECT_EQ(EffectKeys(), std::vector<std::string>{first}) << "the first plays at once";
    EXPECT_EQ(particles->EffectInfos().size(), 2u) << "a played effect's info is erased";

    // A shared pointer of the test's own, so the effect can still be asked whether it was
    // destroyed after the module has dropped it.
    std::shared_ptr<ParticleCGameObject> effect = particles->Effects().at(first);
    EXPECT_EQ(effect->Go()->Parent(), container.Get());
    EXPECT_EQ(effect->LocalPosition(), Vector3(3, 1, 89)) << "the cell, with the row counted by the scene";
    EXPECT_EQ(effect->Layer(), 20);
    EXPECT_EQ(effect->AssetKey(), "5");
    ASSERT_TRUE(StepUntil([&] { return effect->MainGO() != nullptr; }));
    EXPECT_EQ(effect->MainGO()->Go()->Layer(), 20);

    const double start = Platform::Engine::Time::GameTime();
    // Marks count from one fixed start and not from the previous call, so overshooting frames do
    // not add up.
    const auto at = [&](double ms) {
        ASSERT_TRUE(
            RunUntil([&] { return (Platform::Engine::Time::GameTime() - start) * 1000 >= ms; }, 1000));
    };
    at(520);
    EXPECT_EQ(EffectKeys(), std::vector<std::string>{second}) << "the first went, the second came";
    EXPECT_TRUE(effect->IsDestroy());
    at(1020);
    EXPECT_EQ(EffectKeys(), std::vector<std::string>{third});
    at(1520);
    EXPECT_TRUE(EffectKeys().empty());
    EXPECT_TRUE(particles->EffectInfos().empty());
    const auto texts = log.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "特效 " + first + " 被移除了"), texts.end());

    Notify(700, 4, 3, 10, 0);
    EXPECT_EQ(ParticleModule::EFFECT_NUM(), before + 3) << "num 0 plays nothing and numbers nothing";
}

// Map 8 is not the current map 4, id 701 has no row, and the last notice finds no container. The
// final zero shows that such notices are refused before anything is numbered; it needs the static
// counter to start this test at 0.
TEST_F(ParticleModuleTest, NoticesForAnotherMapAnUnknownRowOrASceneWithoutContainerAreIgnored)
{
    AddEffect(5);
    AddRow(700, 5, 500.0F);
    Notify(700, 8, 1, 1, 2);
    const auto texts = log.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "异常！将要播放的特效不属于当前场景：8, effect_id: 700"),
              texts.end());
    Notify(701, 4, 1, 1, 2);
    container = nullptr;
    Notify(700, 4, 1, 1, 2);
    EXPECT_TRUE(particles->Effects().empty());
    EXPECT_TRUE(particles->EffectInfos().empty());
    EXPECT_EQ(ParticleModule::EFFECT_NUM(), 0);
}

TEST_F(ParticleModuleTest, LeavingTheSceneForgetsTheEffectsAndCancelsThePlaysStillWaiting)
{
    AddEffect(5);
    AddRow(700, 5, 500.0F);
    // Of these two instances one plays and one waits for 500 ms; the next notice adds a single
    // play. That gives two effects listed and one waiting when the scene is left.
    Notify(700, 4, 1, 1, 2);
    Notify(700, 4, 1, 1, 1);
    ASSERT_EQ(particles->Effects().size(), 2u) << "two notices for one cell give separate effects";
    std::shared_ptr<ParticleCGameObject> shown = particles->Effects().begin()->second;
    ExitScene();
    EXPECT_TRUE(particles->Effects().empty());
    EXPECT_TRUE(particles->EffectInfos().empty()) << "the waiting play's info goes with its timer";
    Advance(1500);
    EXPECT_TRUE(particles->Effects().empty()) << "no play after the scene was left";
    EXPECT_FALSE(shown->IsDestroy()) << "forgotten, not destroyed: the removal timer finds nothing";

    // An effect destroyed by other code stays listed until the scene is left.
    Notify(700, 4, 1, 1, 1);
    ASSERT_EQ(particles->Effects().size(), 1u);
    particles->Effects().begin()->second->Destroy();
    // Well past the removal due at 500 ms, which leaves the entry of an already destroyed effect
    // in place.
    Advance(1000);
    EXPECT_EQ(particles->Effects().size(), 1u);
    ExitScene();
    EXPECT_TRUE(particles->Effects().empty());
}

TEST_F(ParticleModuleTest, HostileDurationsAreClampedBeforeTheyBecomeMilliseconds)
{
    AddEffect(5);
    // Finite, but near the top of the float range: times 1000 it no longer fits a float, let alone
    // a 32-bit count of milliseconds.
    AddRow(700, 5, 3.0e38F);
    AddRow(701, 5, std::numeric_limits<float>::quiet_NaN());
    AddRow(702, 5, -1.0e30F);
    AddRow(703, 5);
    Notify(700, 4, 1, 1, 3);
    EXPECT_EQ(particles->Effects().size(), 1u) << "the first at once";
    EXPECT_EQ(particles->EffectInfos().size(), 2u) << "the others wait on the longest timer there is";
    const auto& info = particles->EffectInfos().begin()->second;
    EXPECT_EQ(info.Value2, std::numeric_limits<int32_t>::max() - 1);
    ExitScene();
    EXPECT_TRUE(particles->EffectInfos().empty());

    // NaN, negative and absent durations play every instance at once and never remove them.
    Notify(701, 4, 1, 1, 2);
    Notify(702, 4, 1, 1, 2);
    Notify(703, 4, 1, 1, 2);
    // Three notices of two instances each. The effect of the huge duration is not among them,
    // since leaving the scene forgot it.
    EXPECT_EQ(particles->Effects().size(), 6u);
    EXPECT_TRUE(particles->EffectInfos().empty());
    Advance(2000);
    EXPECT_EQ(particles->Effects().size(), 6u);
}

} // namespace
} // namespace ResourceTest
