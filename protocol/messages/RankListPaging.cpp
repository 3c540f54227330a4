/*
 * Takes a rank list from its request through the answer to the last page. Request records the list
 * and resets the progress, Pages turns the matching answer into detail requests and sets how many
 * pages are awaited, and Accept counts them down. The calls have to come in that order, and a new
 * Request starts over.
 */
#include "protocol/messages/RankListPaging.h"

#include <algorithm>

namespace NetworkProtocol
{

RankListReq::Ptr RankListPaging::Request(uint8_t rank_type, uint32_t param)
{
    m_Asked = true;
    // Without this reset, IsComplete would be true for the new list before its answer came, as
    // nothing is outstanding yet.
    m_Paging = false;
    m_RankType = rank_type;
    m_Param = param;
    m_Outstanding = 0;
    auto request = RankListReq::Create();
    request->rank_type = rank_type;
    request->param = param;
    return request;
}

std::optional<std::vector<RankListDetailReq::Ptr>> RankListPaging::Pages(const RankListAck& answer)
{
    if (!IsCurrent(answer.rank_type, answer.param))
    {
        return std::nullopt;
    }
    // The count says how many ids the answer carries; a decoded answer holds exactly that many.
    const size_t ids = std::min<size_t>(answer.list_num, answer.rank_list.size());
    // Rounds up, then caps: 23 ids need 3 pages, 137 would need 14 and get 10.
    const size_t pageCount = std::min((ids + PageSize - 1) / PageSize, MaxPages);
    std::vector<RankListDetailReq::Ptr> pages;
    pages.reserve(pageCount);
    for (size_t page = 0; page < pageCount; ++page)
    {
        const size_t first = page * PageSize;
        // The last page takes what is left: of 23 ids, page index 2 starts at 20 and holds 3.
        const size_t count = std::min(ids - first, PageSize);
        auto request = RankListDetailReq::Create();
        request->rank_type = answer.rank_type;
        request->param = answer.param;
        request->request_num = static_cast<uint8_t>(count);
        request->request_list.assign(answer.rank_list.begin() + static_cast<ptrdiff_t>(first),
                                     answer.rank_list.begin() + static_cast<ptrdiff_t>(first + count));
        pages.push_back(std::move(request));
    }
    // Set even when there are no pages, so that a list without ids counts as complete.
    m_Paging = true;
    m_Outstanding = pageCount;
    return pages;
}

bool RankListPaging::Accept(const RankListDetailAck& page)
{
    // The test for 0 also keeps the unsigned counter from wrapping when a surplus page arrives.
    if (!m_Paging || m_Outstanding == 0 || !IsCurrent(page.rank_type, page.param))
    {
        return false;
    }
    --m_Outstanding;
    return true;
}

} // namespace NetworkProtocol
