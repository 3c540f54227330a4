#pragma once
// The disciple manager: the own declaration as the server last reported it, and the candidates with their
// declarations and vote counts in the server's order; it sends a new declaration or a vote. It is not in
// the feature registry: it comes into being at its first use and nothing resets it, so both survive
// resets of the game data. The master and apprentice notices of the game server are answered here too.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/config/RowMapView.h"
#include "game/app/BaseDataManager.h"

namespace NetworkProtocol
{
class ApprenticeNtf;
class DeclarationInfoNtf;
class MentorRegisterConfirmNtf;
class MentorRegisterInfoNtf;
class MyDeclarationNtf;
class PLAYER_VOET_INFO;
class ReliverNtf;
} // namespace NetworkProtocol

namespace CorvaGame
{

// One candidate.
struct Player_Vote_Info
{
    uint64_t guid = 0;
    std::string name;
    uint32_t votes = 0;
    std::string words;
    uint32_t join_time = 0;
};

class DiscipleDataManager : public BaseDataManager<DiscipleDataManager>
{
public:
    using VotePtr = std::shared_ptr<Player_Vote_Info>;
    static constexpr const char* ApprenticeBoxKey = "Regist";

    void Initialization() override {}
    // Empties the candidates; the declaration stays.
    void Clear() override { m_PlayerVoteList->clear(); }

    void OnRecv_MyDeclarationNtf(const NetworkProtocol::MyDeclarationNtf& protocol);
    void OnRecv_DeclarationInfoNtf(const NetworkProtocol::DeclarationInfoNtf& protocol);
    // "" until the first notice: the stored value starts empty and the script face hands it unchanged.
    const std::string& GetMyDeclaration() const { return m_MyDeclaration; }
    // The manager's own list, refilled in place by each notice.
    const std::vector<VotePtr>& GetDisciplePlayers() const { return *m_PlayerVoteList; }
    // The same list as scripts keep it: a kept view follows later notices.
    CorvaFramework::KeyListView<VotePtr> SharedDisciplePlayers() const
    {
        return CorvaFramework::KeyListView<VotePtr>(m_PlayerVoteList);
    }
    // The declaration changes only with the server's notice.
    void SendUpdateDeclaration(const std::string& declaration);
    void SendDiscipleVote(uint64_t guid);
    static VotePtr CopyPlayerVoteInfo(const NetworkProtocol::PLAYER_VOET_INFO& info);

    // ---- the master and apprentice notices (DiscipleNotices.cpp) ------------------------------------
    static void OnRecv_ApprenticeNtf(const NetworkProtocol::ApprenticeNtf& protocol);
    static void OnRecv_ReliverNtf(const NetworkProtocol::ReliverNtf& protocol);
    static void OnRecv_MentorRegisterConfirmNtf(const NetworkProtocol::MentorRegisterConfirmNtf& protocol);
    static void OnRecv_MentorRegisterInfoNtf(const NetworkProtocol::MentorRegisterInfoNtf& protocol);

private:
    std::string m_MyDeclaration;
    std::shared_ptr<std::vector<VotePtr>> m_PlayerVoteList = std::make_shared<std::vector<VotePtr>>();
};

} // namespace CorvaGame
