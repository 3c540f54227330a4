#pragma once
// The paging of a rank list: a list request is answered with the ids of the list's entries, whose
// details are then asked for in pages of 10 ids, at most 10 pages. Only the list last asked for is
// paged: answers and pages of an earlier list (another kind or qualifier) are stale and dropped.

#include "protocol/messages/rank.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace NetworkProtocol
{

class RankListPaging
{
public:
    static constexpr size_t PageSize = 10;
    static constexpr size_t MaxPages = 10; // so at most 100 entries are ever asked for

    // The request of a new list; from now on only its answer and pages count.
    RankListReq::Ptr Request(uint8_t rank_type, uint32_t param);

    // The detail requests of the list's ids, in page order, all to be sent at once; empty for a
    // list without ids, which is complete at once. None for an answer to another list.
    std::optional<std::vector<RankListDetailReq::Ptr>> Pages(const RankListAck& answer);

    // True, counting the page off, when it belongs to the list being paged and a page is still
    // awaited; false for a stale page, which the caller drops.
    bool Accept(const RankListDetailAck& page);

    // The list's answer has come and every page of it.
    bool IsComplete() const { return m_Paging && m_Outstanding == 0; }

private:
    bool IsCurrent(uint8_t rank_type, uint32_t param) const
    {
        return m_Asked && rank_type == m_RankType && param == m_Param;
    }

    bool m_Asked = false;
    bool m_Paging = false;
    uint8_t m_RankType = 0;
    uint32_t m_Param = 0;
    size_t m_Outstanding = 0;
};

} // namespace NetworkProtocol
