/*
 * Builds the inputs of a seat test and collects what comes out. Table pools are process-wide
 * singletons, so a test empties them with ClearTables and then fills the ones it needs through
 * LoadRows. SeatNtf and LineupNtf turn short lists of pairs into protocol notices whose counts
 * match their groups. BusRecorder registers itself for three message ids and appends each delivery
 * to raisedMessages in order of arrival. Because the bus delivers in the next frame, a test has to
 * run a frame before it looks there.
 */
#pragma once
// Seat tests: the seat, attribute and global tables written as files and read by their pools, a fresh
// seat data with cleared hooks, and the bus messages it raises recorded as (id, text arguments).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "game/team/TeamSeatData.h"
#include "game/team/TeamSeatHooks.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/engine/TableRegistry.h"
#include "tables/items.h"
#include "tables/scenes.h"
#include "tables/settings_game.h"
#include "tables/skills.h"
#include "tables/world.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/framework/config/TableFixtures.h"

#include "tests/game/net/NetManagerTestSupport.h"

#include <gtest/gtest.h>

namespace SeatTest
{

using NetManagerSupport::Id;
using NetManagerSupport::Raised;

// One table file of "<content .../>" rows, read by its pool as the game reads it.
template <class Pool>
void LoadRows(const CorvaTest::TempFolder& folder, const std::string& file,
              const std::vector<std::string>& rows)
{
    // Each row is the bare attribute text of one element: a row of id="1" becomes <content
    // id="1"/>. Nothing is escaped, so a row has to be valid XML already.
    std::string xml = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<root>\n";
    for (const std::string& row : rows)
    {
        xml += "  <content " + row + "/>\n";
    }
    xml += "</root>\n";
    const std::filesystem::path path = folder.Path() / file;
    CorvaTest::WriteFile(path, xml);
    Pool& pool = Pool::Instance();
    // The pool outlives a single test, so earlier rows are dropped before the new file is read.
    pool.Clear();
    const auto result = pool.FromFile(path.string(), false);
    // A failed ASSERT returns from this helper alone; the calling test carries on, with the file
    // name in the report.
    ASSERT_EQ(result, CorvaFramework::LoadResult::Success()) << file;
}

// The table registration runs first, then the six pools used here are emptied, so a test sees just
// the rows it loads itself.
inline void ClearTables()
{
    CorvaTables::RegisterTables();
    seatDataPool::Instance().Clear();
    basicDataPool::Instance().Clear();
    GameGlobalConfigDataPool::Instance().Clear();
    LineupDataPool::Instance().Clear();
    item_materialDataPool::Instance().Clear();
    item_consumableDataPool::Instance().Clear();
}

// Takes (seat id, level) pairs; the one exp value goes to every seat in the notice. An empty list
// gives num 0 and no seats.
inline NetworkProtocol::SeatInfoNtf::Ptr SeatNtf(const std::vector<std::pair<uint16_t, uint32_t>>& levels,
                                                 uint64_t exp = 0)
{
    auto ntf = NetworkProtocol::SeatInfoNtf::Create();
    ntf->num = static_cast<uint16_t>(levels.size());
    for (const auto& [id, level] : levels)
    {
        auto info = NetworkProtocol::SEAT_INFO::Create();
        info->id = id;
        info->level = level;
        info->level_exp = exp;
        ntf->seat_info_group.push_back(std::move(info));
    }
    return ntf;
}

inline NetworkProtocol::LineupInfoNtf::Ptr LineupNtf(uint8_t current,
                                                     const std::vector<std::pair<uint8_t, uint16_t>>& lineups,
                                                     const std::vector<uint64_t>& guids = {})
{
    auto ntf = NetworkProtocol::LineupInfoNtf::Create();
    ntf->cur_lineup_index = current;
    ntf->num = static_cast<uint8_t>(lineups.size());
    for (const auto& [index, seat] : lineups)
    {
        auto info = NetworkProtocol::LINEUP_INFO::Create();
        info->index = index;
        // The index is a uint8_t, which to_string prints as a number, so index 2 is named "line2".
        info->lineup_name = "line" + std::to_string(index);
        info->seat_id = seat;
        info->guid_array = guids;
        // Each lineup carries exactly four guids: {7} becomes {7, 0, 0, 0}, and a fifth entry
        // would be cut off. The same list goes into every lineup.
        info->guid_array.resize(4);
        ntf->lineup_info.push_back(std::move(info));
    }
    return ntf;
}

// Records the seat messages raised on the bus; sends arrive in the next frame.
class BusRecorder
{
public:
    void Listen(CorvaFramework::MessageModule& bus)
    {
        using CorvaGame::GM;
        using CorvaGame::NOTIFY;
        for (int32_t id : {Id(GM::TeamSeatInfoUpdate), Id(GM::TeamInfoUpdate), Id(NOTIFY::ShowMessageBubble)})
        {
            // The callback keeps this object's address, so the recorder must stay alive and in
            // place while the bus can still deliver to it.
            bus.Register(id, CorvaFramework::OnMessage(this, &BusRecorder::OnRaised));
        }
    }
    void OnRaised(const CorvaFramework::BaseMessage& message)
    {
        Raised raised{message.ID(), {}};
        for (int32_t i = 0; i < 3; ++i)
        {
            // Null arguments are skipped rather than recorded as blanks, so positions close up:
            // (null, "a") is stored as {"a"}.
            if (!message.Get(i).IsNull())
            {
                raised.args.push_back(message.Get<std::string>(i));
            }
        }
        raisedMessages.push_back(raised);
    }
    std::vector<Raised> raisedMessages;
};

} // namespace SeatTest
