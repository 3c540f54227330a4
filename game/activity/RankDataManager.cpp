/*
 * Collects one ranking from two kinds of answer: a RankListAck is split into detail requests that
 * go out together, and each RankListDetailAck accepted by m_Paging appends its lines to m_List.
 * The handlers share count, the pages still due; when it reaches zero, RankListUpdate tells
 * listeners that the list is complete. A request has to come first, since answers m_Paging does
 * not expect are dropped.
 */
#include "game/activity/RankDataManager.h"

#include "framework/kernel/MessageModule.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "game/app/FeatureSupport.h"
#include "protocol/messages/ClientCSMessages.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

namespace
{

using FeatureSupport::Send;

void RaiseUpdate()
{
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->Send(GM::RankListUpdate);
    }
}

} // namespace

void RankDataManager::Clear()
{
    count = 0;
    m_List->clear();
    m_SelfRankInfo.reset();
    m_SelfRank = 0;
    m_Paging = NetworkProtocol::RankListPaging();
}

void RankDataManager::SendRankListReq(uint8_t rankType, int32_t param)
{
    m_List->clear();
    m_SelfRankInfo.reset();
    m_SelfRank = 0;
    // The old list's pages are no longer awaited: appended, they would put another ranking's lines in
    // this one and count its pages off, so the window would be told it is complete too early.
    count = 0;
    // A negative param wraps to unsigned on its way out: -1 is sent as 4294967295.
    auto request = m_Paging.Request(rankType, static_cast<uint32_t>(param));
    Send(request);
}

void RankDataManager::OnRecv_RankListAck(const NetworkProtocol::RankListAck& protocol)
{
    auto pages = m_Paging.Pages(protocol);
    if (!pages)
    {
        static CorvaFramework::ReceivedValueLine s_notAsked;
        s_notAsked.Warning("RankListAck: an answer of a list not asked for ({0}, {1}) is dropped",
                           protocol.rank_type, protocol.param);
        return;
    }
    // With ten ids to a page, 25 ranked entries give 3 pages, and count runs 3, 2, 1, 0.
    count = static_cast<int32_t>(pages->size());
    for (auto& page : *pages)
    {
        Send(page);
    }
    // An empty ranking has no detail page whose arrival could raise the update, so it is raised
    // here.
    if (count == 0)
    {
        RaiseUpdate();
    }
}

void RankDataManager::OnRecv_RankListDetailAck(const NetworkProtocol::RankListDetailAck& protocol)
{
    if (!m_Paging.Accept(protocol))
    {
        static CorvaFramework::ReceivedValueLine s_notAwaited;
        s_notAwaited.Warning("RankListDetailAck: a page of another list or one not awaited is dropped");
        return;
    }
    // An accepted page overwrites the own line, and one without it leaves null, so readers of
    // GetSelfRankInfo must expect null.
    m_SelfRankInfo = protocol.self_info != nullptr ? Copy(*protocol.self_info) : nullptr;
    m_SelfRank = protocol.self_rank;
    for (const auto& line : protocol.rank_list)
    {
        if (line != nullptr)
        {
            m_List->push_back(Copy(*line));
        }
    }
    --count;
    if (count <= 0)
    {
        count = 0;
        RaiseUpdate();
    }
}

RankDataManager::InfoPtr RankDataManager::Copy(const NetworkProtocol::RANK_LIST_INFO& info)
{
    auto line = std::make_shared<rank_list_info>();
    line->str_param_1 = info.str_param_1;
    line->str_param_2 = info.str_param_2;
    line->value_param = info.value_param;
    line->rank_value = info.rank_value;
    return line;
}

} // namespace CorvaGame
