// The error-code data file, the table generated from it and the enumeration's registered names:
// the file's shape, hand-typed rows, every slot of the built table, the type registry's view.
#include "protocol/errors/EErrCode.h"
#include "protocol/errors/Error.h"

#include "platform/runtime/TypeRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace CorvaGame;

namespace
{

// One line of the data file: its four tab-separated cells in file order.
struct FileRow
{
    int32_t code;
    std::string name;
    int notify;
    std::string desc;
};

// The data file read on its own, independent of the generator.
std::vector<FileRow> ReadDataFile()
{
    // Opened as binary so that a carriage return stays in the text, where the check for control
    // characters can find it.
    std::ifstream in(std::string(CORVA_SOURCE_DIR) + "/protocol/errors/error_codes.tsv", std::ios::binary);
    // An EXPECT, because a function that returns a value cannot use ASSERT. If the file cannot be
    // opened, the list stays empty and the size checks of the tests stop them.
    EXPECT_TRUE(in.good());
    std::vector<FileRow> rows;
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#')
        {
            continue;
        }
        std::vector<std::string> cells;
        std::stringstream cellsIn(line);
        std::string cell;
        while (std::getline(cellsIn, cell, '\t'))
        {
            cells.push_back(cell);
        }
        // Reading up to each tab yields no cell after a trailing tab, so a row with an empty
        // description gives three cells. The resize adds the fourth as an empty string, which
        // makes cells[3] valid below.
        cells.resize(4);
        rows.push_back({std::stoi(cells[0]), cells[1], std::stoi(cells[2]), cells[3]});
    }
    return rows;
}

// Counts matches that do not overlap by continuing behind each one. The searched text must not be
// empty, since the position would then not move on.
size_t Occurrences(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
    {
        ++count;
    }
    return count;
}

} // namespace

TEST(ErrorCodeTable, DataFileHasTheTablesShape)
{
    const std::vector<FileRow> rows = ReadDataFile();
    // An ASSERT, because front() and back() below need at least one row.
    ASSERT_EQ(rows.size(), 921u);
    EXPECT_EQ(rows.front().code, 0);
    EXPECT_EQ(rows.front().name, "ERR_OK");
    EXPECT_EQ(rows.back().code, 25808);
    EXPECT_EQ(rows.back().name, "ERR_PVE_NO_TEAM");

    // Counts the stretches of consecutive codes. It starts at 1 for the first stretch and grows at
    // each gap: the codes 0, 1, 2, 5 would give 2.
    int runs = 1;
    std::map<int, int> notifyCounts;
    std::set<std::string> names;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        if (i > 0)
        {
            // Strictly rising codes rule out duplicates and fix the order that the generated table
            // and the enumeration members are compared in.
            ASSERT_GT(rows[i].code, rows[i - 1].code);
            runs += rows[i].code != rows[i - 1].code + 1 ? 1 : 0;
        }
        ++notifyCounts[rows[i].notify];
        EXPECT_TRUE(names.insert(rows[i].name).second) << rows[i].name;
    }
    EXPECT_EQ(runs, 48);
    // The counts add up to the 921 rows: 2 + 237 + 1 + 1 + 680.
    EXPECT_EQ(notifyCounts, (std::map<int, int>{{0, 2}, {1, 237}, {2, 1}, {4, 1}, {5, 680}}));
    // Collects the rows with a notify type other than the two common ones, 1 and 5. The four
    // entries expected below agree with the counts above: two of type 0 and one each of 2 and 4.
    std::map<int32_t, int> unusual;
    for (const FileRow& row : rows)
    {
        if (row.notify != 1 && row.notify != 5)
        {
            unusual[row.code] = row.notify;
        }
    }
    EXPECT_EQ(unusual, (std::map<int32_t, int>{{66, 0}, {1134, 4}, {1136, 0}, {25603, 2}}));

    // Placeholders: forty rows, fifty "%s" and one "%u".
    std::vector<int32_t> placeholderRows;
    size_t percentS = 0;
    size_t percentU = 0;
    std::map<std::string, std::vector<int32_t>> byText;
    std::vector<int32_t> emptyRows;
    for (const FileRow& row : rows)
    {
        percentS += Occurrences(row.desc, "%s");
        percentU += Occurrences(row.desc, "%u");
        // Looks for a bare percent sign, so a row with some other placeholder, or a stray sign,
        // would change the list although neither counter moved.
        if (row.desc.find('%') != std::string::npos)
        {
            placeholderRows.push_back(row.code);
        }
        // Empty texts are kept out of the grouping by text; otherwise the rows 0 and 3530 would
        // appear as an eighth shared pair.
        if (row.desc.empty())
        {
            emptyRows.push_back(row.code);
        }
        else
        {
            byText[row.desc].push_back(row.code);
        }
        // A stray CR or other control character would reach the player's screen inside the text.
        EXPECT_TRUE(std::none_of(row.desc.begin(), row.desc.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
            << row.code;
    }
    // Only these two show no text; every other row has one for the player.
    EXPECT_EQ(emptyRows, (std::vector<int32_t>{0, 3530}));
    // One row, then the 36 codes from 22005 to 22040, then three more: forty in all. Some rows
    // hold several placeholders, so the fifty-one placeholders exceed the number of rows.
    std::vector<int32_t> expectedPlaceholders{21076};
    for (int32_t code = 22005; code <= 22040; ++code)
    {
        expectedPlaceholders.push_back(code);
    }
    expectedPlaceholders.insert(expectedPlaceholders.end(), {25038, 25039, 25040});
    EXPECT_EQ(placeholderRows, expectedPlaceholders);
    EXPECT_EQ(percentS, 50u);
    EXPECT_EQ(percentU, 1u);

    // Seven texts stand in two rows each; every other text belongs to one row.
    std::map<std::string, std::vector<int32_t>> shared;
    for (const auto& [text, codes] : byText)
    {
        EXPECT_LE(codes.size(), 2u) << text;
        if (codes.size() == 2)
        {
            shared[text] = codes;
        }
    }
    // Within a pair the lower code comes first, because the rows were visited in rising order. The
    // order of the pairs in this list does not matter, since the map sorts them.
    EXPECT_EQ(shared, (std::map<std::string, std::vector<int32_t>>{
                          {"技能不存在", {1100, 1401}},
                          {"该物品不可交易", {1608, 1633}},
                          {"包裹空间不足，请清理出空间后再试", {1001, 21044}},
                          {"金元宝不足", {1802, 3001}},
                          {"用户指令执行失败", {50, 4014}},
                          {"等级不足", {4005, 25607}},
                          {"无法接取任务，%s尚未开启任务", {22005, 22006}},
                      }));
}

// Compares the generated rows with the separately read file, position by position, and then asks
// the facade about every code below ERR_COUNT.
TEST(ErrorCodeTable, GeneratedRowsAndSlotsMatchTheDataFile)
{
    const std::vector<FileRow> file = ReadDataFile();
    const auto rows = ErrCodeTable::Rows();
    // Both lists are indexed together below, so different sizes have to end the test here.
    ASSERT_EQ(rows.size(), file.size());
    ASSERT_EQ(static_cast<size_t>(ErrCodeTable::RowCount), file.size());
    // Points into the file's rows, which are not changed after this, so the pointers stay valid.
    std::map<int32_t, const FileRow*> byCode;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(file[i].name);
        EXPECT_EQ(static_cast<int32_t>(rows[i].code), file[i].code);
        EXPECT_EQ(std::string(rows[i].name), file[i].name);
        EXPECT_EQ(static_cast<int>(rows[i].notitype), file[i].notify);
        EXPECT_EQ(std::string(rows[i].errdesc), file[i].desc);
        byCode[file[i].code] = &file[i];
    }

    // Every slot of the built table: a row's values, or null and 0 where no row is registered.
    for (int32_t code = 0; code < static_cast<int32_t>(EErrCode::ERR_COUNT); ++code)
    {
        const auto e = static_cast<EErrCode>(code);
        const auto found = byCode.find(code);
        if (found != byCode.end())
        {
            // ASSERT stops at the first wrong slot instead of reporting thousands. A row with an
            // empty text has to give an optional that holds "", which is not equal to the null of
            // a slot without a row.
            ASSERT_EQ(Error::GetDesc(e), std::optional<std::string>(found->second->desc)) << code;
            ASSERT_EQ(static_cast<int>(Error::GetNotifyType(e)), found->second->notify) << code;
            ASSERT_TRUE(Error::IsErrorCodeDefined(code)) << code;
        }
        else
        {
            ASSERT_EQ(Error::GetDesc(e), std::nullopt) << code;
            ASSERT_EQ(Error::GetNotifyType(e), ErrNotifyType::NO_PORMPT_NO_POPUP) << code;
            ASSERT_FALSE(Error::IsErrorCodeDefined(code)) << code;
        }
    }
}

TEST(ErrorCodeTable, HandTypedRowsAreInTheTable)
{
    // Checked at compile time, so a renumbered code breaks the build before a test runs. ERR_COUNT
    // is one above the last row's code, 25808.
    static_assert(static_cast<int32_t>(EErrCode::ERR_OK) == 0);
    static_assert(static_cast<int32_t>(EErrCode::ERR_ROLE_STOP) == 20005);
    static_assert(static_cast<int32_t>(EErrCode::ERR_MOVEFAIL) == 27);
    static_assert(static_cast<int32_t>(EErrCode::ERR_ITEM_ENHANCE_FAILED) == 21003);
    static_assert(static_cast<int32_t>(EErrCode::ERR_DIVORCE_DIS_FAIL) == 24728);
    static_assert(static_cast<int32_t>(EErrCode::ERR_COUNT) == 25809);

    struct Fixture
    {
        EErrCode code;
        const char* name;
        ErrNotifyType notify;
        const char* desc;
    };
    using N = ErrNotifyType;
    // Typed in by hand rather than read from the data file, so a wrong row is noticed even when
    // file and generated table agree with each other.
    const Fixture fixtures[] = {
        {EErrCode::ERR_OK, "ERR_OK", N::ONLY_PROMPT, ""},
        {EErrCode::ERR_EXCHANGE_CANCEL, "ERR_EXCHANGE_CANCEL", N::NO_PORMPT_NO_POPUP, "货币兑换取消"},
        {EErrCode::ERR_ITEM_ADD, "ERR_ITEM_ADD", N::ONLY_PROMPT, "添加物品失败"},
        {EErrCode::ERR_SKILL_NEED_MORE_BIND_GOLD, "ERR_SKILL_NEED_MORE_BIND_GOLD", N::NO_PORMPT_NO_POPUP,
         "您的银两不足，无法提升心法等级"},
        {EErrCode::ERR_QUICK_BAR_SKILL_NOT_EXIST, "ERR_QUICK_BAR_SKILL_NOT_EXIST",
         N::PROMPT_IN_PC_WAVE_TALK_IN_MOBILE, "技能不存在"},
        {EErrCode::ERR_NORELIVEMAP, "ERR_NORELIVEMAP", N::PROMPT_IN_PC_WAVE_TALK_IN_MOBILE, "找不到复活地图"},
        {EErrCode::ERR_ATKTOOFAST, "ERR_ATKTOOFAST", N::ONLY_PROMPT, "攻击速度过快"},
        {EErrCode::ERR_GUILD_NOT_EMPTY, "ERR_GUILD_NOT_EMPTY", N::PROMPT_IN_PC_WAVE_TALK_IN_MOBILE,
         "帮会中还有其他成员"},
        {EErrCode::ERR_GUILD_LEADER_OFFLINE, "ERR_GUILD_LEADER_OFFLINE", N::ONLY_PROMPT, "帮主不在线"},
        {EErrCode::ERR_GUILD_END, "ERR_GUILD_END", N::ONLY_PROMPT, ""},
        {EErrCode::ERR_ITEM_TRANSFER_ITEM_BAN, "ERR_ITEM_TRANSFER_ITEM_BAN",
         N::PROMPT_IN_PC_WAVE_TALK_IN_MOBILE, "无法使用%s，当前有无法使用该道具的任务"},
        {EErrCode::ERR_GUILD_UPGRADE_NEED_BUILDING_LEVEL, "ERR_GUILD_UPGRADE_NEED_BUILDING_LEVEL",
         N::PROMPT_IN_PC_WAVE_TALK_IN_MOBILE, "%s无法升级，%s未达到等级%u"},
        {EErrCode::ERR_WELF_SIGN_SUPPLYMENT_REACH_MAX, "ERR_WELF_SIGN_SUPPLYMENT_REACH_MAX", N::ONLY_POPUP,
         "补签次数已达最大值"},
        {EErrCode::ERR_CONTINUE_MOVE, "ERR_CONTINUE_MOVE", N::ONLY_PROMPT, "假人可以续继移动"},
        {EErrCode::ERR_PVE_NO_OPEN, "ERR_PVE_NO_OPEN", N::PROMPT_IN_PC_WAVE_TALK_IN_MOBILE,
         "无法进入挑战，活动尚未开始"},
    };
    const auto rows = ErrCodeTable::Rows();
    for (const Fixture& f : fixtures)
    {
        SCOPED_TRACE(f.name);
        // Searched by code, not by index: the codes have gaps, so a code is not its row's
        // position.
        const auto row =
            std::find_if(rows.begin(), rows.end(), [&](const ErrCodeRow& r) { return r.code == f.code; });
        // Must hold before the iterator is dereferenced below.
        ASSERT_NE(row, rows.end());
        EXPECT_STREQ(row->name, f.name);
        EXPECT_EQ(row->notitype, f.notify);
        EXPECT_STREQ(row->errdesc, f.desc);
        EXPECT_EQ(Error::CodeName(f.code), f.name);
        EXPECT_EQ(Error::GetDesc(f.code), std::optional<std::string>(f.desc));
        EXPECT_EQ(Error::GetNotifyType(f.code), f.notify);
    }
}

TEST(ErrorCodeTable, EnumerationIsRegisteredWithItsNames)
{
    using namespace Platform::Runtime;
    const TypeInfo& type = Error::CodeType();
    EXPECT_EQ(type.FullName(), "CorvaGame.EErrCode");
    EXPECT_TRUE(type.IsEnum());
    ASSERT_NE(type.EnumUnderlyingType(), nullptr);
    EXPECT_EQ(type.EnumUnderlyingType()->Kind(), TypeKind::Int32);
    // Compares addresses: the lookup by name, the lookup by C++ type and the facade have to return
    // the same object, not equal copies.
    EXPECT_EQ(TypeRegistry::Instance().Find("CorvaGame.EErrCode"), &type);
    EXPECT_EQ(&TypeOf<EErrCode>(), &type);

    // The members: the rows in code order, then ERR_COUNT.
    const auto rows = ErrCodeTable::Rows();
    const auto& members = type.EnumMembers();
    // One more than the rows, because ERR_COUNT is a member of the enumeration but has no row.
    ASSERT_EQ(members.size(), rows.size() + 1);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        ASSERT_EQ(members[i].name, rows[i].name);
        ASSERT_EQ(members[i].value, static_cast<int64_t>(rows[i].code));
    }
    EXPECT_EQ(members.back().name, "ERR_COUNT");
    EXPECT_EQ(members.back().value, 25809);
    EXPECT_EQ(type.EnumToString(1), "ERR_SYSTEM");
    // No member has the value 100, so the number itself is returned as text.
    EXPECT_EQ(type.EnumToString(100), "100");
    ASSERT_NE(type.FindEnumMember("ERR_PVE_NO_TEAM"), nullptr);
    EXPECT_EQ(type.FindEnumMember("ERR_PVE_NO_TEAM")->value, 25808);
}
