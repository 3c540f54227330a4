// The message id data file against its three users: every row is a member of the C++ enumeration's
// table with its value, a member of the scripts' enumeration in a real LuaJIT state with the same
// number, and, by its place column, in the transfer manager's list at that place or not at all.

#include "framework/message/GameMessageIds.h"
#include "game/net/MessageTransferManager.h"
#include "game/script/GameScriptEnums.h"
#include "platform/lua/LuaState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace
{

struct FileRow
{
    std::string enumeration;
    std::string name;
    int64_t value = 0;
    std::optional<size_t> place; // 1-based
};

// The data file read on its own, independent of the generator.
std::vector<FileRow> ReadDataFile()
{
    std::ifstream in(std::string(CORVA_SOURCE_DIR) + "/framework/message/message_ids.txt", std::ios::binary);
    EXPECT_TRUE(in.good());
    std::vector<FileRow> rows;
    std::string enumeration;
    int64_t next = 0;
    std::string line;
    while (std::getline(in, line))
    {
        std::stringstream cells(line);
        std::vector<std::string> cell;
        for (std::string c; cells >> c;)
        {
            cell.push_back(c);
        }
        if (cell.empty() || line[0] == '#')
        {
            continue;
        }
        if (cell[0] == "enum")
        {
            enumeration = cell.at(1);
            if (cell.size() > 2)
            {
                next = std::stoll(cell[2]);
            }
            else
            {
                --next; // continues on the last value of the enumeration before
            }
            continue;
        }
        FileRow row{enumeration, cell[0], next++, std::nullopt};
        if (cell.size() > 1 && cell[1] != "-")
        {
            row.place = std::stoul(cell[1]);
        }
        rows.push_back(row);
    }
    return rows;
}

template <class E>
std::optional<int64_t> TableValue(std::span<const CorvaGame::MessageIdMember<E>> members,
                                  const std::string& name)
{
    const auto found =
        std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.name == name; });
    if (found == members.end())
    {
        return std::nullopt;
    }
    return static_cast<int64_t>(found->value);
}

TEST(MessageIdRows, EveryRowReachesTheEnumerationTheScriptsAndTheTransferList)
{
    const std::vector<FileRow> rows = ReadDataFile();
    ASSERT_EQ(rows.size(), 230u + 181u);

    Platform::Lua::LuaState state;
    CorvaGame::BindGameScriptEnums(state);
    const CorvaGame::MessageTransferManager manager;
    const auto& transfer = manager.TransferToScripts();

    size_t placed = 0;
    for (const FileRow& row : rows)
    {
        const std::string member = row.enumeration + "." + row.name;
        SCOPED_TRACE(member);
        const std::optional<int64_t> cpp =
            row.enumeration == "GM" ? TableValue(CorvaGame::GameMessageIdTable::GMMembers(), row.name)
                                    : TableValue(CorvaGame::GameMessageIdTable::NOTIFYMembers(), row.name);
        EXPECT_EQ(cpp, row.value);
        EXPECT_EQ(state.DoStringAndReturn<int64_t>("return " + member + ":ToInt()", "probe"), row.value);

        const auto at = std::find(transfer.begin(), transfer.end(), static_cast<int32_t>(row.value));
        // NOTIFY.None shares its value with GM.Count, which is not carried either.
        if (row.place)
        {
            ASSERT_EQ(row.enumeration, "GM");
            ASSERT_LE(*row.place, transfer.size());
            EXPECT_EQ(transfer[*row.place - 1], row.value);
            ++placed;
        }
        else
        {
            EXPECT_EQ(at, transfer.end());
        }
    }
    EXPECT_EQ(placed, transfer.size());
}

// The table and the scripts' enumeration hold nothing beyond the rows.
TEST(MessageIdRows, TheTablesAndTheScriptsHoldOnlyTheRows)
{
    const std::vector<FileRow> rows = ReadDataFile();
    const auto count = [&](const std::string& enumeration)
    {
        return std::count_if(rows.begin(), rows.end(),
                             [&](const FileRow& r) { return r.enumeration == enumeration; });
    };
    EXPECT_EQ(static_cast<std::ptrdiff_t>(CorvaGame::GameMessageIdTable::GMMembers().size()), count("GM"));
    EXPECT_EQ(static_cast<std::ptrdiff_t>(CorvaGame::GameMessageIdTable::NOTIFYMembers().size()),
              count("NOTIFY"));

    Platform::Lua::LuaState state;
    CorvaGame::BindGameScriptEnums(state);
    EXPECT_EQ(state.DoStringAndReturn<std::string>(R"lua(local function count(e)
  local n = 0
  for k in pairs(e) do if k ~= "IntToEnum" then n = n + 1 end end
  return n
end
return count(GM) .. " " .. count(NOTIFY))lua",
                                                   "probe"),
              std::to_string(count("GM")) + " " + std::to_string(count("NOTIFY")));
}

} // namespace
