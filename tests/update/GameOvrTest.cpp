// The game override settings read from the override table's stored binary form.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tables/engine/TableRegistry.h"
#include "tables/launcher.h"
#include "tables/startup/StartUpTables.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/TempFolder.h"
#include "update/oem/GameOvr.h"

using CorvaGame::GameOvr;

namespace
{

// Checks how GameOvr turns stored table bytes into settings, and when it reports back through
// LoadCall. Stored writes a one-row table to a temporary file and reads the bytes back, so Load
// gets what the pool's own writer produces. GameOvr and its pool are reached through Instance()
// and outlive a single test, so the pool is cleared before and after each one. LoadCall appends
// its error text to m_Calls, where an empty string stands for a load without error.
class GameOvrTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        CorvaTables::RegisterTables();
        CorvaTables::RegisterLauncherTables();
        GameOvrConfigDataPool::Instance().Clear();
        GameOvr::Instance().LoadCall = [this](const std::string& error) { m_Calls.push_back(error); };
    }
    void TearDown() override
    {
        GameOvrConfigDataPool::Instance().Clear();
        CorvaTest::EngineTest::TearDown();
    }

    // The stored binary form of an override table with one row of these pairs.
    std::vector<uint8_t> Stored(const std::string& pairs)
    {
        // A pool of its own, apart from Instance(), so the rows under test reach GameOvr only
        // through the bytes given to Load.
        GameOvrConfigDataPool writer;
        EXPECT_EQ(writer.FromXml("<root><class><group>" + pairs + "</group></class></root>", false),
                  CorvaFramework::LoadResult::Success());
        const std::string path = (m_Folder.Path() / "ovr.png").string();
        writer.ToBinaryFile(path);
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    CorvaTest::CDebugCapture m_Log;
    CorvaTest::TempFolder m_Folder{"corva-gameovr"};
    std::vector<std::string> m_Calls;
};

TEST_F(GameOvrTest, ThePairsOfTheFirstRowAreTakenByTheirMemberNames)
{
    const std::vector<uint8_t> bytes =
        Stored("<Oeminfo Key=\"m_strOemSvrlstUrl\" Value=\"https://list/\"/><Oeminfo Key=\"m_Timeout\" "
               "Value=\"30\"/>");
    GameOvr& ovr = GameOvr::Instance();
    ASSERT_TRUE(ovr.Load(bytes));
    EXPECT_TRUE(ovr.IsSucessed());
    ASSERT_NE(ovr.Ovr(), nullptr);
    EXPECT_EQ(ovr.OemInfos().at(GameOvr::OemInfoType::m_strOemSvrlstUrl), "https://list/");
    EXPECT_EQ(ovr.OemInfos().at(GameOvr::OemInfoType::m_Timeout), "30");
    // A second load of the same file stands alone.
    ASSERT_TRUE(ovr.Load(bytes));
    // Still 2, not 4: the second load replaces the first one's pairs. Had they stayed, m_Timeout
    // would count as repeated and the load would fail.
    EXPECT_EQ(ovr.OemInfos().size(), 2u);
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"", ""}));
}

// An unknown or repeated key ends the load with one error; LoadCall is not told.
TEST_F(GameOvrTest, AnUnknownOrRepeatedKeyEndsTheLoad)
{
    // The first text fails on its only key, the second on its second m_Timeout, after one valid
    // pair.
    for (const std::string pairs :
         {"<Oeminfo Key=\"m_Nothing\" Value=\"1\"/>",
          "<Oeminfo Key=\"m_Timeout\" Value=\"1\"/><Oeminfo Key=\"m_Timeout\" Value=\"2\"/>"})
    {
        // Without this the second round would also count the first round's error line.
        m_Log.Clear();
        EXPECT_FALSE(GameOvr::Instance().Load(Stored(pairs))) << pairs;
        EXPECT_EQ(m_Log.Errors().size(), 1u) << pairs;
    }
    EXPECT_TRUE(m_Calls.empty());
}

// The file's key enters the error line escaped: a line feed in it cannot start a line of its own.
TEST_F(GameOvrTest, AnUnknownKeyIsLoggedEscaped)
{
    GameOvrConfigDataPool writer;
    auto row = std::make_shared<GameOvrConfig>();
    // Added in code because a raw line feed in an XML attribute is normalised to a space when
    // parsed.
    row->Oeminfo.emplace_back("m_\nforged", "1");
    writer.Add(row);
    const std::string path = (m_Folder.Path() / "forged.png").string();
    writer.ToBinaryFile(path);
    std::ifstream in(path, std::ios::binary);
    EXPECT_FALSE(GameOvr::Instance().Load(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {})));
    EXPECT_EQ(m_Log.Errors(),
              std::vector<std::string>{"GameOvr: the key m_\\nforged is no override setting"});
}

TEST_F(GameOvrTest, NoRowOrAFailedFetchLeavesItUnset)
{
    GameOvr& ovr = GameOvr::Instance();
    ASSERT_TRUE(ovr.Load(Stored("")));
    EXPECT_TRUE(ovr.IsSucessed()) << "a row without pairs is a row";
    // No row at all, unlike the row without pairs above: Load still returns true, but IsSucessed
    // turns false and Ovr null, replacing the earlier success.
    GameOvrConfigDataPool empty;
    const std::string path = (m_Folder.Path() / "empty.png").string();
    empty.ToBinaryFile(path);
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(ovr.Load(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {})));
    EXPECT_FALSE(ovr.IsSucessed());
    EXPECT_EQ(ovr.Ovr(), nullptr);

    // Drops what the loads above reported, so the comparison below sees the failed fetch alone.
    m_Calls.clear();
    ovr.OnLoadDataCall("file", nullptr, "not found");
    EXPECT_EQ(m_Calls, std::vector<std::string>{"not found"});
}

} // namespace
