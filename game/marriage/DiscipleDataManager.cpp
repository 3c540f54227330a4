// The own declaration, the candidates and their votes, and the two requests.

#include "game/marriage/DiscipleDataManager.h"

#include <algorithm>

#include "framework/log/ReceivedValueLine.h"
#include "game/app/PlayerTextGate.h"
#include "game/marriage/MarriageSupport.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

using namespace MarriageSupport;

// Keeps the server's text as the own declaration. The event goes out after the store, so whoever
// handles it finds the new text through GetMyDeclaration.
void DiscipleDataManager::OnRecv_MyDeclarationNtf(const NetworkProtocol::MyDeclarationNtf& protocol)
{
    m_MyDeclaration = protocol.words;
    Raise(static_cast<int32_t>(GM::DiscipleDeclarationUpdate));
}

DiscipleDataManager::VotePtr
DiscipleDataManager::CopyPlayerVoteInfo(const NetworkProtocol::PLAYER_VOET_INFO& info)
{
    // Each call makes a fresh record, so a refill of the list does not alter records that someone
    // still holds.
    auto record = std::make_shared<Player_Vote_Info>();
    record->guid = info.guid;
    record->name = info.name;
    record->votes = info.votes;
    // Another player's declaration: shown, never obeyed. The name stays as sent, for lookups.
    record->words = PlayerTextGate::Pass(info.words);
    record->join_time = info.join_time;
    return record;
}

void DiscipleDataManager::OnRecv_DeclarationInfoNtf(const NetworkProtocol::DeclarationInfoNtf& protocol)
{
    // Emptied in place, not replaced: SharedDisciplePlayers hands out this same vector, and a new
    // one would leave kept views on the old list.
    m_PlayerVoteList->clear();
    // The smaller number bounds the loop: a cnt of 5 with 3 records reads 3, a cnt of 2 with 3
    // records reads 2 and logs nothing.
    const size_t count = std::min<size_t>(protocol.cnt, protocol.player_infos.size());
    if (count != protocol.cnt)
    {
        static CorvaFramework::ReceivedValueLine s_short;
        s_short.Error(
            "DiscipleDataManager: the candidates count {0} but carry {1}; the carried ones are read",
            protocol.cnt, protocol.player_infos.size());
    }
    for (size_t i = 0; i < count; ++i)
    {
        // A null entry is skipped, so the list can end up shorter than count.
        if (protocol.player_infos[i])
        {
            m_PlayerVoteList->push_back(CopyPlayerVoteInfo(*protocol.player_infos[i]));
        }
    }
    Raise(static_cast<int32_t>(GM::DiscipleVoteUpdate));
}

void DiscipleDataManager::SendUpdateDeclaration(const std::string& declaration)
{
    auto request = NetworkProtocol::MyDeclarationSubmit::Create();
    request->words = declaration;
    Send(request);
}

void DiscipleDataManager::SendDiscipleVote(uint64_t guid)
{
    auto request = NetworkProtocol::VoteReq::Create();
    // No vote is added locally; the counts change when the next DeclarationInfoNtf refills the
    // list.
    request->des_guid = guid;
    Send(request);
}

} // namespace CorvaGame
