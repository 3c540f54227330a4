#pragma once
// Whole fights on the session's own decoder at 1/32 s frames: the roles updated between the framework and
// the routines as the client's frame does, lineups with their sites apart, fighters entered through the
// loopback server, and the rows of a plain attack that walks out, strikes and walks back.

#include <any>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/gui/GUISpriteManager.h"
#include "framework/gui/UIElement.h"
#include "framework/resource/Asset.h"
#include "framework/settings/DeploymentSettings.h"
#include "game/app/Managers.h"
#include "game/fight/FightDataManager.h"
#include "game/fight/RoleLineupManager.h"
#include "game/role/core/RoleManager.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/fixtures/GuiPictures.h"
#include "tests/game/fight/ActionRowsTestSupport.h"
#include "tests/game/fight/FightSessionTestSupport.h"

namespace WholeFightTesting
{

inline constexpr double kFrame = 1.0 / 32.0;
// The grey material's resource key, as the boot script sets it.
inline constexpr uint64_t kGrayMat = CorvaTest::PicturesInPlace::GrayMat;

using CorvaTest::InstantPictures;

// Updates the roles after the framework, before the routines, as the client's frame does.
class RoleDriver : public Platform::Engine::Behaviour
{
protected:
    void Update() override { CorvaGame::Managers::Role()->Update(); }
};

class WholeFightFixture : public FightSessionTesting::FightSessionFixture
{
protected:
    void SetUp() override
    {
        // The loopback server never starts the login road: its connection is not watched for it while
        // whole fights run on the game clock.
        std::ofstream(harness.PersistentDataPath() / "deployment.settings") << "login.answer.timeout.ms = 600000\n";
        CorvaFramework::DeploymentSettings::Load("", harness.PersistentDataPath().string());
        ASSERT_NO_FATAL_FAILURE(FightSessionFixture::SetUp());
        harness.Clock().SetFrameDelta(kFrame);
        Platform::Engine::Random::InitState(7);
        Platform::Engine::SceneObject::Create("role driver")->AddComponent<RoleDriver>();
        CorvaFramework::GUISpriteManager::Instance().SetResourceLoader(&pictures);
        CorvaFramework::UIElement::MatName::GrayMat(kGrayMat);
    }
    void TearDown() override
    {
        SetFightSpeed(1.0f);
        ActionRows::ClearRows();
        CorvaGame::RoleLineupManager::Instance().Clear();
        FightSessionFixture::TearDown();
        CorvaFramework::GUISpriteManager::Instance().SetResourceLoader(nullptr);
        CorvaFramework::UIElement::MatName::GrayMat(0);
        CorvaFramework::DeploymentSettings::Load("", "");
    }
    static void SetFightSpeed(float speed) { CorvaGame::FightDataManager::SetFightSpeed(speed); }

    // Lineup 1 (ours) and 2 (theirs), each with sites 1 to 5 and 101 to 105, every place apart.
    static void Lineups()
    {
        for (int32_t id : {1, 2})
        {
            std::vector<FightSessionTesting::SitePlace> places;
            for (int32_t site : {1, 2, 3, 4, 5, 101, 102, 103, 104, 105})
            {
                places.push_back({site, 300 * id + 2 * site, 120 * id + site});
            }
            FightSessionTesting::AddLineup(id, places);
        }
        CorvaGame::RoleLineupManager::Instance().Clear();
    }
    // The fight begins with these fighters (GUID, fighter id, which is also the site).
    bool Enter(const std::vector<std::pair<uint64_t, uint16_t>>& fighters)
    {
        if (LineupDataPool::Instance().Get(1) == nullptr)
        {
            Lineups();
        }
        auto notice = NetworkProtocol::FightFighterNtf::Create();
        for (const auto& [guid, id] : fighters)
        {
            notice->fighters.push_back(FightSessionTesting::Fighter(guid, id, id, "F" + std::to_string(id)));
        }
        notice->size = static_cast<uint16_t>(notice->fighters.size());
        const size_t count = fighters.size();
        return Begin(1) &&
               Receive(*notice, [count] { return static_cast<size_t>(Session().FightersData().Count()) == count; });
    }
    static Platform::Engine::Vector3 Place(int lineup, int site)
    {
        return CorvaGame::RoleLineupManager::Instance().GetPosById(lineup, site);
    }

    InstantPictures pictures;
};

using namespace CorvaGame;
using namespace ActionRows;

// The rows of the small bout. The plain attack (skill 1) plays presentation 10: it walks out to the target (speed 7.3), attacks for 500 ms and marks
// 250..500 ms; its hit reaction (unit 50) starts at 250 ms and lasts 250 ms, so the hit delay is 250; the
// damage number (unit 60) has no start of its own. The attacker walks back 500 ms into the skill's last
// group at speed 5.1.
inline void SmallBoutRows()
{
    auto skillRow = std::make_shared<skill>();
    skillRow->Id = 1;
    skillRow->Role1Effect1 = 10;
    skillDataPool::Instance().Add(1, skillRow);
    const std::shared_ptr<SkillConfig> config = AddSkillConfig(
        10,
        {{Behaviour(ShowActionType::eSAT_MOVE, {Int(::eParameter::CoordType, 0),
                                                {::eParameter::Speed, ::eActionParameterType::FLOAT, "7.3"}})},
         {Behaviour(ShowActionType::eSAT_PLAY,
                    {{::eParameter::ActionId, ::eActionParameterType::ENUM_ROLE_MOVEMENT, "PHYATT_W1"},
                     Int(::eParameter::LifeTime, 500)}),
          Behaviour(ShowActionType::eSAT_LIGHT, {Int(::eParameter::StartTime, 250), Int(::eParameter::LifeTime, 250)})}},
        50);
    config->IsBack = true;
    config->DelayBackTime = 500;
    config->BackSpeed = 5.1f;
    AddUnit(50, {{Behaviour(ShowActionType::eSAT_PLAY,
                            {{::eParameter::ActionId, ::eActionParameterType::ENUM_ROLE_MOVEMENT, "HURT_W1"},
                             Int(::eParameter::StartTime, 250), Int(::eParameter::LifeTime, 250)})}});
    AddUnit(60, {{Behaviour(ShowActionType::eSAT_UI)}});
    AddCommand(ECmdType::CMD_HP_CHANGE, {60});
}

} // namespace WholeFightTesting
