// The model pool over real bundles around a fight: the models the fight's roles took beyond the pool's
// size before the fight go when the fight is left, not after their idle delay, and the heap is trimmed
// once they are freed.

#include <cstdint>
#include <vector>

#include "framework/model/ModelPool.h"
#include "game/fight/FightDataManager.h"
#include "platform/engine/SkinnedMeshRenderer.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/game/role/RoleModelTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using CorvaFramework::ModelPool;
using CorvaGame::FightDataManager;
using RoleModelTesting::Key;
using RoleModelTesting::Role;

class FightModelPoolsTest : public RoleModelTesting::RoleModelFixture
{
protected:
    void TearDown() override
    {
        FightDataManager::SetMemoryTrimForTests(nullptr);
        FightDataManager::Instance().Clear();
        RoleModelFixture::TearDown();
    }
    // Roles of the given ids wearing model 1, once every model has arrived.
    bool AddWearing(uint64_t from, int count)
    {
        std::vector<Role*> added;
        for (int i = 0; i < count; ++i)
        {
            added.push_back(Add(CorvaGame::eRoleType::Actor, from + static_cast<uint64_t>(i)));
            added.back()->Model()->SetModel(1);
        }
        return FrameUntil(
            [&]
            {
                for (Role* role : added)
                {
                    if (!role->Model()->ModelCompleted())
                    {
                        return false;
                    }
                }
                return true;
            });
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Frame();
        }
    }
    void DeleteAll()
    {
        for (auto& role : roles)
        {
            Role::Delete(role);
        }
        roles.clear();
    }
};

TEST_F(FightModelPoolsTest, LeavingAFightGivesBackTheModelsItsRolesTookBeyondThePoolsSize)
{
    // Two models of the world, then idle: the pool's size before the fight.
    ASSERT_TRUE(AddWearing(7, 2));
    DeleteAll();
    ASSERT_EQ(ModelPool::RecordCount(Key(1)), 2u);

    FightDataManager& session = FightDataManager::Instance();
    int trims = 0;
    // The bodies still in the scene when the trim runs: what the exit gave back must be freed by then.
    size_t bodiesAtTrim = 0;
    const auto bodies = []
    { return Platform::Engine::Object::FindObjectsOfType<Platform::Engine::SkinnedMeshRenderer>(true).size(); };
    FightDataManager::SetMemoryTrimForTests(
        [&]
        {
            ++trims;
            bodiesAtTrim = bodies();
        });
    for (const int fighters : {12, 1})
    {
        SCOPED_TRACE(fighters);
        auto begin = NetworkProtocol::FightBeginNtf::Create();
        begin->fighter_id = 1;
        begin->fighter_pos = 1;
        session.OnEnterFight(*begin);
        ASSERT_TRUE(AddWearing(100, fighters));
        DeleteAll();
        EXPECT_EQ(ModelPool::RecordCount(Key(1)), std::max<size_t>(2, static_cast<size_t>(fighters)))
            << "idle within their delay";
        const int trimsBefore = trims;
        session.ExitFight();
        EXPECT_EQ(ModelPool::RecordCount(Key(1)), 2u);
        EXPECT_FALSE(ModelPool::Has(Key(1)));
        EXPECT_EQ(trims, trimsBefore) << "what the exit destroyed is not freed yet";
        ASSERT_TRUE(FrameUntil([&] { return trims > trimsBefore; }));
        Frames(4);
        EXPECT_EQ(trims, trimsBefore + 1) << "the heap is trimmed once as the fight is left";
        EXPECT_EQ(bodiesAtTrim, bodies()) << "the trim ran before the models the exit gave back were freed";
        EXPECT_EQ(bodies(), 2u * 2u) << "the pool's two models, each a body and a head";
    }
    // Outside a fight nothing is trimmed.
    ASSERT_TRUE(AddWearing(200, 4));
    DeleteAll();
    session.ExitFight();
    Frames(4);
    EXPECT_EQ(ModelPool::RecordCount(Key(1)), 4u);
    EXPECT_EQ(trims, 2);
    FightDataManager::SetMemoryTrimForTests(nullptr);
}

} // namespace
