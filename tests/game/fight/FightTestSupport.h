#pragma once
// What the fight session tests share: a behaviour that runs the framework's frame, an action of no kind
// of its own, a living fighter record that needs a command, and the client with the fight session
// listening and the own role on an open map.

#include <cstdint>
#include <string>

#include "framework/kernel/Framework.h"
#include "game/fight/CAction.h"
#include "game/fight/FightDataManager.h"
#include "game/fight/FightServices.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/SceneObject.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/game/role/RoleServerTestSupport.h"

#include <gtest/gtest.h>

namespace CorvaTest
{

class FrameworkDriver : public Platform::Engine::Behaviour
{
protected:
    void Update() override { CorvaFramework::Framework::Instance().Update(); }
};

class PlainAction : public CorvaGame::CAction
{
};

inline NetworkProtocol::FIGHTER_INFO::Ptr Fighter(uint64_t guid, uint16_t id, uint16_t pos,
                                                  const std::string& name)
{
    auto fighter = NetworkProtocol::FIGHTER_INFO::Create();
    fighter->guid = guid;
    fighter->fighter_id = id;
    fighter->pos = pos;
    fighter->name = name;
    fighter->needcommand = 1;
    fighter->hp = 100;
    fighter->hp_max = 100;
    fighter->dye = NetworkProtocol::DYE_INFO::Create();
    return fighter;
}

class FightSessionFixture : public RoleServerFixture
{
public:
    // The own role's GUID.
    static constexpr uint64_t kSelf = 4294967297ull;

protected:
    void SetUp() override
    {
        CorvaGame::RegisterFightServices();
        ASSERT_NO_FATAL_FAILURE(RoleServerFixture::SetUp());
        Platform::Engine::SceneObject::Create("framework driver")->AddComponent<FrameworkDriver>();
        Session().Initialization();
        self = OpenMapWithSelf(kSelf);
        ASSERT_NE(self, nullptr);
    }
    void TearDown() override
    {
        Session().Clear();
        RoleServerFixture::TearDown();
    }

    static CorvaGame::FightDataManager& Session() { return CorvaGame::FightDataManager::Instance(); }

    CorvaGame::Role* self = nullptr;
};

} // namespace CorvaTest
