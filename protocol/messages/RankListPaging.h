#pragma once
// The paging of a rank list: a list request is answered with the ids of the list's entries, whose
// details are then asked for in pages of 10 ids, at most 10 pages. Only the list last asked for is
// paged: answers and pages of an earlier list (another kind or qualifier) are stale and dropped.

#include "protocol/messages/rank.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Logic_define
{

// RankListReq.rank_type.
enum rank_list_type : uint8_t
{
    rank_list_fight = 1,
    rank_list_level = 2,
    rank_list_pet_fight = 3,
    rank_list_job = 4,
    rank_list_guild_fight = 5,
    rank_list_guild_level = 6,
    rank_list_guild_pvp_score = 7,
    rank_list_ladder = 8,
    rank_list_closed_book = 9,
    rank_list_guild_pvp_score_now = 10,
    rank_list_team_pvp_win_now = 11,
    rank_list_team_pvp_win_total = 12,
    rank_list_player_pvp_win_now = 13,
    rank_list_player_pvp_win_total = 14,
    rank_list_guard_fight = 15,
    rank_list_endless_tower = 16,
    rank_list_pvp_score_token = 17,
    rank_list_pk_good = 18,
    rank_list_pk_bad = 19,
    rank_list_total_fight = 20,
    rank_list_total = 21,
};

} // namespace Logic_define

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
