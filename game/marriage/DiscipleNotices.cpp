// The game server's master and apprentice notices: the offer of a master, the release and registration
// questions for the windows, and the own role's masters and apprentices.

#include <algorithm>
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

// The first count records of a list that claims count, never more than it carries.
std::vector<mentor_brief>
Briefs(const std::vector<CorvaFramework::ProtocolPtr<NetworkProtocol::MENTOR_BRIEF>>& list, size_t claimed,
       const char* what)
{
    const size_t count = std::min(claimed, list.size());
    if (count != claimed)
    {
        static CorvaFramework::ReceivedValueLine s_short;
        s_short.Error("DiscipleDataManager: the {0} count {1} but carry {2}; the carried ones are read", what,
                      claimed, list.size());
    }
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
    RoleData& data = *self->Data();
    data.SetMasterInfo(Briefs(protocol.master_info, protocol.master_num, "masters"));
    data.SetApprenticeInfo(Briefs(protocol.apprentice_info, protocol.apprentice_num, "apprentices"));
    Raise(static_cast<int32_t>(GM::MentorRegisterInfoNtf));
}

} // namespace CorvaGame
