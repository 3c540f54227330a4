#pragma once
// One ranking list for the ranking window: the server answers a list request with the ids of the ranked
// entries, whose details are then asked for in pages of ten and collected here in arrival order, with
// the player's own place and line of the last page. Only the list last asked for is paged; its stale
// answers and pages are dropped. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/config/RowMapView.h"
#include "game/app/BaseDataManager.h"
#include "protocol/messages/RankListPaging.h"

namespace NetworkProtocol
{
class RANK_LIST_INFO;
class RankListAck;
class RankListDetailAck;
} // namespace NetworkProtocol

namespace CorvaGame
{

// One line of a ranking; what the texts and values mean depends on the ranking kind.
struct rank_list_info
{
    std::string str_param_1;
    std::string str_param_2;
    uint32_t value_param = 0;
    uint64_t rank_value = 0;
};

class RankDataManager : public BaseDataManager<RankDataManager>
{
public:
    using InfoPtr = std::shared_ptr<rank_list_info>;

    void Clear() override;

    // Empties the list and the own line and asks for a new list; pages of an earlier one are dropped.
    void SendRankListReq(uint8_t rankType, int32_t param);

    uint16_t GetSelfRank() const { return m_SelfRank; }
    InfoPtr GetSelfRankInfo() const { return m_SelfRankInfo; }
    const std::vector<InfoPtr>& GetCurrentRankListInfo() const { return *m_List; }
    // The same list as scripts keep it: emptied and refilled in place, so a kept view follows it.
    CorvaFramework::KeyListView<InfoPtr> SharedCurrentRankListInfo() const
    {
        return CorvaFramework::KeyListView<InfoPtr>(m_List);
    }
    // Detail pages still expected.
    int32_t PendingPages() const { return count; }

    void OnRecv_RankListAck(const NetworkProtocol::RankListAck& protocol);
    void OnRecv_RankListDetailAck(const NetworkProtocol::RankListDetailAck& protocol);

private:
    static InfoPtr Copy(const NetworkProtocol::RANK_LIST_INFO& info);

    NetworkProtocol::RankListPaging m_Paging;
    int32_t count = 0;
    std::shared_ptr<std::vector<InfoPtr>> m_List = std::make_shared<std::vector<InfoPtr>>();
    InfoPtr m_SelfRankInfo;
    uint16_t m_SelfRank = 0;
};

} // namespace CorvaGame
