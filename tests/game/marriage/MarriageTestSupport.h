#pragma once
// The marriage and disciple managers on a client connected to a loopback game server, beside the real
// team manager whose team the marriage hooks read (as the game's registration joins them), with the own
// role "Me", the message boxes, a movie manager stand-in and the requests the server takes read back.

#include <cstdint>
#include <string>
#include <vector>

#include "game/marriage/DiscipleDataManager.h"
#include "game/marriage/MarriageHooks.h"
#include "game/marriage/MarriageServices.h"
#include "game/marriage/MarryDataManager.h"
#include "tests/game/team/TeamTestSupport.h"

namespace MarriageTest
{

using namespace TeamTest;
using CorvaGame::DiscipleDataManager;
using CorvaGame::MarriageHooks;
using CorvaGame::MarryDataManager;

class MarriageFixture : public TeamFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TeamFixture::SetUp());
        MarryDataManager::ResetInstanceForTests();
        DiscipleDataManager::ResetInstanceForTests();
        // The registration fills the movie hooks; the fixture's stand-ins replace them.
        CorvaGame::RegisterMarriageServices();
        MarriageHooks& hooks = MarriageHooks::Current();
        hooks = {};
        hooks.LoadMovieScript = [this](const std::string& name) { movies.push_back(name); };
        hooks.SetStoryMode = [this](bool on) { storyModes.push_back(on); };
        hooks.TeamRoleCount = [] { return TeamDataManager::Instance().GetTeamRoleCount(); };
        hooks.TeamMembers = []
        {
            std::vector<CorvaGame::MarriageTeamMember> members;
            for (const auto& member : TeamDataManager::Instance().GetTeamMember())
            {
                members.push_back({member->guid, member->name});
            }
            return members;
        };
        Marry().Initialization();
        for (GM id : {GM::DiscipleDeclarationUpdate, GM::DiscipleVoteUpdate, GM::MentorRegisterInfoNtf,
                      GM::ReliverMentorOrApprentice, GM::RegisterMentorOrApprentice})
        {
            Bus().Register(Id(id), CorvaFramework::OnMessage(this, &MarriageFixture::OnRaised));
        }
        Step();
        seen = server.Frames().size();
        raised.clear();
    }
    void TearDown() override
    {
        MarryDataManager::ResetInstanceForTests();
        DiscipleDataManager::ResetInstanceForTests();
        MarriageHooks::Current() = {};
        TeamFixture::TearDown();
    }

    static MarryDataManager& Marry() { return MarryDataManager::Instance(); }
    static DiscipleDataManager& Disciples() { return DiscipleDataManager::Instance(); }

    template <class Message> static std::pair<uint16_t, CorvaTest::Bytes> Frame(const Message& message)
    {
        return {Message::protocolid, NetManagerSupport::Body(message)};
    }
    // Game server frames, all handled when this returns.
    void ReceiveGS(const std::vector<std::pair<uint16_t, CorvaTest::Bytes>>& frames) { Receive(frames, 3); }

    // The marriage and disciple requests the server took since the last call, as texts; a vote for the
    // largest GUID marks the end.
    std::vector<std::string> Sent()
    {
        Disciples().SendDiscipleVote(UINT64_MAX);
        return RequestsBeforeMarker("vote 18446744073709551615", seen,
                                    [](const CorvaTest::ClientFrame& frame) { return RequestText(frame); });
    }

    std::vector<std::string> movies;
    std::vector<bool> storyModes;

private:
    static std::string RequestText(const CorvaTest::ClientFrame& frame)
    {
        CorvaFramework::WireReader reader(frame.body);
        switch (frame.protocolId)
        {
        case CoupleOpeReq::protocolid:
        {
            const auto r = CoupleOpeReq::FromStream(reader);
            return "couple " + std::to_string(r->type) + " " + std::to_string(r->is_ok);
        }
        case MarryStepSet::protocolid:
            return "step " + std::to_string(MarryStepSet::FromStream(reader)->step);
        case MyDeclarationSubmit::protocolid:
            return "declare " + MyDeclarationSubmit::FromStream(reader)->words;
        case VoteReq::protocolid:
            return "vote " + std::to_string(VoteReq::FromStream(reader)->des_guid);
        default:
            return "";
        }
    }
};

} // namespace MarriageTest
