// The plates' placement under their parents against the engine's own world-to-local placement, bit for
// bit, while the parents move, turn, rescale and change hands, and that an unmoved chain is reused.

#include "game/role/base/RoleNamePlacement.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{

using CorvaGame::PlateParentInverse;
using Platform::Engine::Quaternion;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Platform::Engine::Vector3;

// Comparing bytes is stricter than comparing floats: 0.0 and -0.0 differ here, while a NaN matches
// a NaN of the same bits.
bool SameBits(Vector3 a, Vector3 b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class RoleNamePlacementTest : public CorvaTest::EngineTest
{
protected:
    // The part under `canvas` under `holder`, placed at `world` by the cache and, on a twin, by the engine.
    void ExpectEngineAnswer(Vector3 world)
    {
        // Local positions can be compared only while part and twin hang under the same parent, so
        // a test that moves one must move the other.
        cache.SetPosition(part->GetTransform(), world);
        twin->GetTransform().SetPosition(world);
        EXPECT_TRUE(SameBits(part->GetTransform().LocalPosition(), twin->GetTransform().LocalPosition()))
            << part->GetTransform().LocalPosition().ToString() << " vs "
            << twin->GetTransform().LocalPosition().ToString();
    }

    // Room for two chains, which the test with three canvases exceeds on purpose.
    PlateParentInverse cache{2};
    SceneObject* holder = SceneObject::Create("holder");
    SceneObject* canvas = SceneObject::Create("canvas");
    SceneObject* part = SceneObject::Create("part");
    SceneObject* twin = SceneObject::Create("twin");
};

TEST_F(RoleNamePlacementTest, EveryChangeOfTheParentsIsTakenUpAtOnce)
{
    canvas->SetParent(holder);
    part->SetParent(canvas);
    twin->SetParent(canvas);
    Transform& c = canvas->GetTransform();
    Transform& h = holder->GetTransform();
    struct Step
    {
        const char* what;
        std::function<void()> change;
    };
    // The steps add up. The flat y axis stays for all later steps, and so does the zero rotation
    // once it is set, so the holder's changes are also checked over a chain that has no proper
    // inverse.
    const Step steps[] = {
        {"as made", [] {}},
        {"canvas moves",
         [&] {
             c.SetLocalPosition({3.5f, -1.25f, 2.0f});
         }},
        {"canvas turns", [&] { c.SetLocalRotation(Quaternion::Euler(10, 30, 5)); }},
        {"canvas rescales",
         [&] {
             c.SetLocalScale({2.0f, 0.5f, 1.5f});
         }},
        {"a flat axis",
         [&] {
             c.SetLocalScale({1.0f, 0.0f, 1.0f});
         }},
        {"holder moves and turns",
         [&]
         {
             h.SetLocalPosition({-7, 0.3f, 11});
             h.SetLocalRotation(Quaternion::Euler(0, -60, 20));
         }},
        {"holder rescales",
         [&] {
             h.SetLocalScale({0.25f, 3, 1});
         }},
        {"a rotation of no length", [&] { c.SetLocalRotation(Quaternion(0, 0, 0, 0)); }},
        {"canvas becomes a root", [&] { canvas->SetParent(nullptr); }},
        {"canvas goes back under the holder", [&] { canvas->SetParent(holder); }},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.change();
        // The first point after a change meets a chain that is out of date, and the next two can
        // reuse the rebuilt one. The points run from the origin to 1e4, where rounding differences
        // would show.
        for (const Vector3 world : {Vector3{0, 0, 0}, Vector3{12.5f, 0.155f, -3.27f}, Vector3{-400, 7, 1e4f}})
        {
            ExpectEngineAnswer(world);
        }
    }
}

TEST_F(RoleNamePlacementTest, AnUnmovedChainIsBuiltOnceAndAnUnparentedPartIsPlacedAsIs)
{
    canvas->SetParent(holder);
    part->SetParent(canvas);
    twin->SetParent(canvas);
    canvas->GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    for (int i = 0; i < 5; ++i)
    {
        ExpectEngineAnswer({static_cast<float>(i), 1, 2});
    }
    // Five different targets cost one build, because placing the part changes only its own local
    // position and nothing in the chain above it.
    EXPECT_EQ(cache.Builds(), 1u);
    // A turn far up the chain rebuilds it once.
    holder->GetTransform().SetLocalRotation(Quaternion::Euler(0, 1, 0));
    ExpectEngineAnswer({1, 1, 1});
    ExpectEngineAnswer({2, 1, 1});
    EXPECT_EQ(cache.Builds(), 2u);

    SceneObject* loose = SceneObject::Create("loose");
    // Without a parent, world and local position are the same, so no inverse is needed and the
    // count stays at 2.
    cache.SetPosition(loose->GetTransform(), {5, 6, 7});
    EXPECT_TRUE(SameBits(loose->GetTransform().LocalPosition(), {5, 6, 7}));
    EXPECT_EQ(cache.Builds(), 2u);
}

TEST_F(RoleNamePlacementTest, MoreParentsThanChainsStillGetTheEngineAnswer)
{
    // Each canvas has its own x offset and x scale, so using the wrong chain shows at once: world
    // x 3.25 becomes 3.25 under the first, (3.25 - 1) / 2 = 1.125 under the second and (3.25 - 2)
    // / 3, about 0.417, under the third.
    SceneObject* canvases[3] = {SceneObject::Create("a"), SceneObject::Create("b"), SceneObject::Create("c")};
    for (int i = 0; i < 3; ++i)
    {
        canvases[i]->GetTransform().SetLocalPosition({static_cast<float>(i), 0, 0});
        canvases[i]->GetTransform().SetLocalScale({1.0f + static_cast<float>(i), 1, 1});
    }
    for (int round = 0; round < 3; ++round)
    {
        for (SceneObject* parent : canvases)
        {
            // Every parent comes back after two others have been used, so the later rounds return
            // to canvases that two chains could not all have kept.
            part->SetParent(parent);
            twin->SetParent(parent);
            ExpectEngineAnswer({3.25f, static_cast<float>(round), -1});
        }
    }
}

} // namespace
