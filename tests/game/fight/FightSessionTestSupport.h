#pragma once
// The fight session against the loopback game server: the framework updated each engine frame, fighter
// records, server notices pumped until the session shows them, and the client's frames counted.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/kernel/Framework.h"
#include "framework/net/DispatchGuard.h"
#include "game/fight/CAction.h"
#include "game/fight/FightDataManager.h"
#include "game/fight/FightServices.h"
#include "game/fight/RoleLineupManager.h"
#include "game/pet/PetDataManager.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/SceneObject.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/scenes.h"
#include "tables/settings_framework.h"
#include "tests/game/role/RoleServerTestSupport.h"

#include <gtest/gtest.h>

namespace FightSessionTesting
{

// The own role's GUID.
inline constexpr uint64_t SelfGuid = 4294967297ull;

// A GUID of the pet kind (object type 1 in the top four bits), as the server makes them.
constexpr uint64_t PetGuid(uint64_t n)
{
    return (uint64_t{1} << 60) | n;
}

// An action of no kind of its own.
class PlainAction : public CorvaGame::CAction
{
};

class FrameworkDriver : public Platform::Engine::Behaviour
{
protected:
    void Update() override { CorvaFramework::Framework::Instance().Update(); }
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

struct SitePlace
{
    int32_t site;
    int32_t x;
    int32_t y;
};

// A lineup row with one site group holding the given sites at their table places.
inline void AddLineup(int32_t id, const std::vector<SitePlace>& places)
{
    auto lineup = std::make_shared<Lineup>();
    lineup->ID = id;
    auto sites = std::make_shared<SiteData>();
    for (const SitePlace& place : places)
    {
        auto site = std::make_shared<Site>();
        site->SiteId = place.site;
        site->X = place.x;
        site->Y = place.y;
        sites->Sites.push_back(site);
    }
    lineup->Sites.push_back(sites);
    LineupDataPool::Instance().Add(id, lineup);
}

class FightSessionFixture : public CorvaTest::RoleServerFixture
{
protected:
    void SetUp() override
    {
        CorvaGame::RegisterFightServices();
        ASSERT_NO_FATAL_FAILURE(RoleServerFixture::SetUp());
        // The name plates' font row, as the shipped font table has it; with no resource module here the
        // plates ask for no font bundle.
        auto font = std::make_shared<FontFile>();
        font->font = "system";
        font->ResKey = 9001;
        FontFileDataPool::Instance().Add(font->font, font);
        Platform::Engine::SceneObject::Create("framework driver")->AddComponent<FrameworkDriver>();
        Session().Initialization();
        self = OpenMapWithSelf(SelfGuid);
        ASSERT_NE(self, nullptr);
    }
    void TearDown() override
    {
        Session().Clear();
        // The fight registration's observer of dropped bodies outlives the client otherwise.
        CorvaFramework::DispatchGuard::SetMalformedObserver(nullptr);
        LineupDataPool::Instance().Clear();
        FontFileDataPool::Instance().Clear();
        RoleServerFixture::TearDown();
    }

    static CorvaGame::FightDataManager& Session() { return CorvaGame::FightDataManager::Instance(); }

    // The error lines written so far.
    std::vector<std::string> ErrorLines() const
    {
        std::vector<std::string> errors;
        for (const auto& line : log.Lines())
        {
            if (line.kind == CorvaFramework::LogKind::Error ||
                line.kind == CorvaFramework::LogKind::Exception)
            {
                errors.push_back(line.text);
            }
        }
        return errors;
    }

    template <class Message> bool Receive(const Message& message, const std::function<bool()>& until)
    {
        return server.SendFrame(3, Message::protocolid, NetManagerSupport::Body(message)) &&
               PumpNetwork(until);
    }
    // The fight begins: the own fighter 1 at site 1, the lineups 1 and 2.
    bool Begin(uint16_t bout)
    {
        auto begin = NetworkProtocol::FightBeginNtf::Create();
        begin->fighter_pos = 1;
        begin->fighter_id = 1;
        begin->attlineup = 1;
        begin->viclineup = 2;
        begin->bout = bout;
        return Receive(*begin, [] { return Session().IsFighting(); });
    }
    // The fight begins with the own fighter 1 at site 1, its side's fighter 2 at site 2 and the enemy 101
    // at site 101.
    bool BeginWithThreeFighters()
    {
        auto fighters = NetworkProtocol::FightFighterNtf::Create();
        for (const auto& [guid, id] : std::vector<std::pair<uint64_t, uint16_t>>{
                 {SelfGuid, 1}, {4294967298ull, 2}, {4294967299ull, 101}})
        {
            fighters->fighters.push_back(Fighter(guid, id, id, ""));
        }
        fighters->size = static_cast<uint16_t>(fighters->fighters.size());
        return Begin(1) && Receive(*fighters, [] { return Session().FightersData().Count() == 3; });
    }
    size_t Sent(uint16_t protocolId) const
    {
        size_t count = 0;
        for (const CorvaTest::ClientFrame& frame : server.Frames())
        {
            count += frame.moduleId == 3 && frame.protocolId == protocolId ? 1 : 0;
        }
        return count;
    }
    // Every request sent so far has reached the server: a viewer request sent now has arrived.
    size_t SentSettled(uint16_t protocolId)
    {
        const size_t marks = Sent(337) + 1;
        Session().SendRequestFightView(0, 0);
        EXPECT_TRUE(PumpNetwork([&] { return Sent(337) == marks; }));
        return Sent(protocolId);
    }

    // The own pets as the pet layer keeps them: its registration installs the fight's source of pets.
    static void RegisterPets()
    {
        CorvaGame::PetDataManager::ResetInstanceForTests();
        CorvaGame::RegisterPetServices();
    }
    static CorvaGame::PetDataManager& Pets() { return CorvaGame::PetDataManager::Instance(); }
    // A carried pet arrives by its notice, then its attributes by theirs (215, the fight status, makes
    // it the current fighting pet or none).
    bool ReceivePet(uint64_t guid, const std::string& name, std::vector<uint16_t> names = {},
                    std::vector<int32_t> values = {})
    {
        auto notice = NetworkProtocol::PetInfoNtf::Create();
        notice->info = NetworkProtocol::PET_INFO::Create();
        notice->info->guid = guid;
        notice->info->name = name;
        notice->info->role = SelfGuid;
        notice->info->container_type = 0; // carried
        notice->info->custom = NetworkProtocol::CUSTOM_INFO::Create();
        return Receive(*notice, [guid] { return Pets().GetPetInfoByGUID(guid) != nullptr; }) &&
               (names.empty() || ReceivePetAttributes(guid, std::move(names), std::move(values)));
    }
    bool ReceivePetAttributes(uint64_t guid, std::vector<uint16_t> names, std::vector<int32_t> values)
    {
        auto attributes = NetworkProtocol::RoleAttrNtf::Create();
        attributes->role_guid = guid;
        attributes->num = static_cast<uint16_t>(names.size());
        attributes->attr_name = std::move(names);
        attributes->attr_value = std::move(values);
        // A skill list of a marker pet after them: everything before it was handled.
        auto marker = NetworkProtocol::PetSkillListNtf::Create();
        marker->pet_guid = PetGuid(1000000 + ++petMarkers);
        const uint64_t markerGuid = marker->pet_guid;
        return server.SendFrame(3, NetworkProtocol::RoleAttrNtf::protocolid, NetManagerSupport::Body(*attributes)) &&
               Receive(*marker, [markerGuid] { return Pets().GetPetSkills(markerGuid) != nullptr; });
    }

    // The own role on an open map.
    CorvaGame::Role* self = nullptr;
    int petMarkers = 0;
};

} // namespace FightSessionTesting
