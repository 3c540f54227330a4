// The game server's master and apprentice notices: the offer of a master, the release and registration
// questions for the windows, and the own role's masters and apprentices.

#include <string>
#include <vector>

#include "framework/log/ReceivedValueLine.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/gui/MainUICallbacks.h"
#include "game/marriage/DiscipleDataManager.h"
#include "game/marriage/MarriageSupport.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleName.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

using namespace MarriageSupport;

namespace
{

// The first `count` records of a list that carries at least that many.
std::vector<mentor_brief>
Briefs(const std::vector<CorvaFramework::ProtocolPtr<NetworkProtocol::MENTOR_BRIEF>>& list, size_t count)
{
    std::vector<mentor_brief> briefs;
    briefs.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        if (!list[i])
        {
            continue;
        }
        const NetworkProtocol::MENTOR_BRIEF& wire = *list[i];
        briefs.push_back(mentor_brief{wire.guid, wire.sn, wire.name, wire.role, wire.job, wire.level,
                                      wire.offline_state, wire.fight_value});
    }
    return briefs;
}

} // namespace

void DiscipleDataManager::OnRecv_ApprenticeNtf(const NetworkProtocol::ApprenticeNtf& protocol)
{
    GameGeneralScriptUtility::MessageBox(
        MessageBoxType::DonotNeedSure, ApprenticeBoxKey,
        "是否拜<color=#37A0F8>" + RoleName::EscapeRichText(protocol.master_name) + "</color>为师呢？",
        MainUI::Script, "OnSureBeApprentice", "OnRejectBeApprentice", MessageBoxStyle::NoCoverClose, "", "",
        "", 130, 46, "178,92,30,255", 0, "", MessageBoxTimeDownPosition::TopLeft);
}

void DiscipleDataManager::OnRecv_ReliverNtf(const NetworkProtocol::ReliverNtf& protocol)
{
    Raise(static_cast<int32_t>(GM::ReliverMentorOrApprentice), static_cast<int32_t>(protocol.reliver_type),
          std::to_string(protocol.need_bind_gold), protocol.target_name);
}

void DiscipleDataManager::OnRecv_MentorRegisterConfirmNtf(
    const NetworkProtocol::MentorRegisterConfirmNtf& protocol)
{
    Raise(static_cast<int32_t>(GM::RegisterMentorOrApprentice), static_cast<int32_t>(protocol.type));
}

void DiscipleDataManager::OnRecv_MentorRegisterInfoNtf(const NetworkProtocol::MentorRegisterInfoNtf& protocol)
{
    const Role* self = Self();
    if (self == nullptr || self->Data() == nullptr)
    {
        return;
    }
    // A count above its list fails the notice; the windows hear nothing. The notice is dropped whole, so
    // a faulty apprentice count also keeps the old masters, where a handler stopped half way would
    // already have replaced them: the two lists stay one notice's pair.
    const size_t masters = protocol.master_num;
    const size_t apprentices = protocol.apprentice_num;
    if (masters > protocol.master_info.size() || apprentices > protocol.apprentice_info.size())
    {
        static CorvaFramework::ReceivedValueLine s_short;
        s_short.Error(
            "MentorRegisterInfoNtf: counts {0} and {1} but {2} masters and {3} apprentices carried; "
            "dropped",
            masters, apprentices, protocol.master_info.size(), protocol.apprentice_info.size());
        return;
    }
    RoleData& data = *self->Data();
    data.SetMasterInfo(Briefs(protocol.master_info, masters));
    data.SetApprenticeInfo(Briefs(protocol.apprentice_info, apprentices));
    Raise(static_cast<int32_t>(GM::MentorRegisterInfoNtf));
}

} // namespace CorvaGame
