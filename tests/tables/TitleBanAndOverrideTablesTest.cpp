// The title, ban and basic tables and the operator override pairs, loaded from their files on disk (the
// designers' XML, then the binary and text files the pools write) and read by scripts through real
// LuaJIT and the production table bindings.

#include <string>
#include <vector>

#include "framework/text/TextEncoding.h"
#include "game/script/DataScriptAPITables.h"
#include "game/script/GameBindings.h"
#include "game/script/GameScriptEnums.h"
#include "game/script/TableScriptsBindings.h"
#include "platform/lua/LuaState.h"
#include "tables/launcher.h"
#include "tables/members/OEMServerList.h"
#include "tables/startup/StartUpTables.h"
#include "tables/world.h"
#include "tests/game/script/DataScriptHelpers.h"
#include "tests/tables/TableFilesOnDisk.h"
#include "tests/tables/TablesTest.h"

namespace TablesTest
{
namespace
{

using CorvaFramework::LoadResult;

class TitleBanAndOverrideTablesTest : public TablesTest
{
protected:
    void SetUp() override
    {
        // The operator's document is read as the start-up registers it.
        CorvaTables::RegisterLauncherTables();
        Clear();
        CorvaGame::BindGameScriptEnums(m_state);
        CorvaGame::BindGameDescription(m_state);
        CorvaGame::BindTableDescription(m_state);
        ASSERT_TRUE(m_state.DoString(DataScriptHelpers, "helpers"));
    }
    void TearDown() override { Clear(); }
    static void Clear()
    {
        titleDataPool::Instance().Clear();
        banDataPool::Instance().Clear();
        basicDataPool::Instance().Clear();
        GameOvrConfigDataPool::Instance().Clear();
        ServerListDataPool::Instance().Clear();
        OEMServerListDataPool::Instance().Clear();
    }

    // The table file as the designers write it, in the pool's encoding.
    template <class Pool> std::string WriteXml(const Pool& pool, const std::string& name, const std::string& body)
    {
        return m_files.WriteXml(name + ".xml", "<root>" + body + "</root>",
                                &pool.Encoding() == &CorvaFramework::TextEncoding::GB2312());
    }
    template <class Pool, class Check> void ThroughFiles(Pool& pool, const std::string& name, Check check)
    {
        m_files.ThroughItsFiles(pool, name, check);
    }
    std::string Lua(const std::string& chunk)
    {
        return m_state
            .DoStringAndReturn<std::string>("local ok, r = pcall(function()\n" + chunk +
                                                "\nend) return ok and tostring(r) or ('error: ' .. tostring(r))",
                                            "case")
            .value_or("<no result>");
    }

    TableFilesOnDisk m_files{"corva-title-tables"};
    Platform::Lua::LuaState m_state;
};

TEST_F(TitleBanAndOverrideTablesTest, TitleBanAndBasicRowsFromTheirFiles)
{
    titleDataPool& titles = titleDataPool::Instance();
    ASSERT_EQ(titles.FromFile(WriteXml(titles, "title",
                                       R"(<content Id="1" Name="英雄" KeyName="hero" Type="2" Color="255,0,0" )"
                                       R"(Site="1" Pic="0" Extra10="4294967295"/><content Id="2" Site="256" Pic="7"/>)"),
                              false),
              LoadResult::Success());
    banDataPool& bans = banDataPool::Instance();
    ASSERT_EQ(bans.FromFile(WriteXml(bans, "ban", R"(<content Id="3" Name="a" KeyName="b" BanTeam="1" MajorType="2" )"
                                                  R"(SubType="-1"/>)"),
                            false),
              LoadResult::Success());
    basicDataPool& basics = basicDataPool::Instance();
    ASSERT_EQ(basics.FromFile(WriteXml(basics, "basic", R"(<content Id="59" AttId="59" Name="物攻" ForSkillCost="256"/>)"),
                              false),
              LoadResult::Success());
    const auto check = [&](const std::string& form)
    {
        SCOPED_TRACE(form);
        const auto hero = titles.Get(1);
        ASSERT_TRUE(hero);
        EXPECT_EQ(hero->Name, "英雄");
        EXPECT_EQ(hero->Color, "255,0,0"); // one item of the text line, inside its parentheses
        EXPECT_EQ(hero->Extra10, 4294967295u);
        EXPECT_EQ(titles.Get(2)->Site, 0); // a byte column given 256 reads 0
        EXPECT_EQ(titles.Get(2)->Pic, 7u);
        const auto ban = bans.Get(3);
        EXPECT_EQ(std::vector<int>({ban->BanTeam, ban->MajorType, ban->SubType}), std::vector<int>({1, 2, 0}));
        EXPECT_EQ(ban->KeyName, "b");
        EXPECT_EQ(basics.Get(59)->ForSkillCost, 0);
        EXPECT_EQ(basics.Get(59)->Name, "物攻");
    };
    check("xml");
    EXPECT_EQ(bans.Get(3)->ToString(), "3,(a),(b),1,2,0,()");
    ThroughFiles(titles, "title", check);
    ThroughFiles(bans, "ban", check);
    ThroughFiles(basics, "basic", check);

    // The ban line of the table's own example reads back to the same row.
    ban line;
    EXPECT_EQ(line.FromString("3,(a),(b),1,2,0,()"), 7);
    EXPECT_EQ(line.ToString(), "3,(a),(b),1,2,0,()");
    // A short title line keeps the columns beyond its end and still reports every column.
    title kept = *titles.Get(1);
    EXPECT_EQ(kept.FromString("9,(n)"), 19);
    EXPECT_EQ(kept.Id, 9);
    EXPECT_EQ(kept.Name, "n");
    EXPECT_EQ(kept.KeyName, "hero");
    EXPECT_EQ(kept.Extra10, 4294967295u);

    // Scripts: the pools' own rows, and a fresh title (as the role's own titles are made) whose texts
    // are empty texts.
    EXPECT_EQ(Lua("local t = DB.Get_title(1) return Show(t.Name, t.Color, t.Site, DB.Has_title(3), "
                  "DB.GetTotalCount_title())"),
              "英雄,255,0,0,1,false,2");
    EXPECT_EQ(Lua("local b = DB.Get_ban(3) local a = DB.Get_basic(59) return Show(b.KeyName, b.SubType, "
                  "a.AttId, a.Name, DB.GetTotalCount_ban(), DB.GetTotalCount_basic())"),
              "b,0,59,物攻,1,1");
    EXPECT_EQ(Lua("local t = title.New() t.Id = 5 t.Type = 1 t.Name = 'x' "
                  "return Show(t.KeyName == '', t.Info == '', t.Tips == '', t.Color == '', t.Pic, t:ToString())"),
              "true,true,true,true,0,5,(x),(),1,(),(),(),0,0,0,0,0,0,0,0,0,0,0,0");
}

TEST_F(TitleBanAndOverrideTablesTest, OverridePairsKeepAnAbsentTextAndEveryComma)
{
    GameOvrConfigDataPool& pool = GameOvrConfigDataPool::Instance();
    ASSERT_EQ(pool.FromFile(WriteXml(pool, "GameOvrOem",
                                     R"(<class><group><Oeminfo Key="m_Timeout" Value="30"/><Oeminfo Value="v"/>)"
                                     R"(<Oeminfo Key="m_BakList" Value="h1,h2"/><Oeminfo Key="k"/></group></class>)"),
                            false),
              LoadResult::Success());
    ASSERT_EQ(pool.Count(), 1);
    // A missing attribute leaves that text absent: nil to scripts, the empty text to C++.
    EXPECT_EQ(Lua("local p = CFG.Get_GameOvrConfig(0).Oeminfo return Show(#p, p[1].Key, p[1].Value, p[2].Key, "
                  "p[2].Value, p[3].Value, p[4].Key, p[4].Value)"),
              "4,m_Timeout,30,nil,v,h1,h2,k,nil");
    EXPECT_EQ(pool.Get(0)->Oeminfo[1].Key, "");
    // The keyed byte form keeps the absence; a script's pair without Key makes it absent.
    EXPECT_EQ(Lua("local r = GameOvrConfig.New() r:FromBinaryEx(CFG.Get_GameOvrConfig(0):ToBinaryEx()) "
                  "local p = r.Oeminfo local w = GameOvrConfig.New() w.Oeminfo = {{Value = 'x'}} "
                  "return Show(p[2].Key, p[2].Value, p[3].Value, p[4].Key, p[4].Value, w.Oeminfo[1].Key, w:ToString())"),
              "nil,v,h1,h2,k,nil,nil,((,x))");
    // The binary and text files write an absent text as the empty one; a value keeps its commas.
    ThroughFiles(pool, "GameOvrOem",
                 [&](const std::string&)
                 {
                     EXPECT_EQ(Lua("local p = CFG.Get_GameOvrConfig(0).Oeminfo return Show(#p, p[2].Key, "
                                   "p[2].Value, p[3].Key, p[3].Value, p[4].Value)"),
                               "4,,v,m_BakList,h1,h2,");
                 });
}

TEST_F(TitleBanAndOverrideTablesTest, AServerRecordsMarkIsTheEmptyTextUntilSet)
{
    EXPECT_EQ(Lua("local s = ServerData.New() return Show(s.Flag == '', s.ServerName, s.GroupID, s.TestMode)"),
              "true,nil,0,false");
    // The mark is stored in no form: a record read from a file has it empty.
    EXPECT_EQ(Lua("local s = ServerData.New() s.Flag = 'new' s.ServerName = 'a' local r = ServerData.New() "
                  "r:FromString(s:ToString()) return Show(s:ToString(), r.Flag == '')"),
              "0,(a),(),0,0,False,true");
}

// The server list rebuilt from the operator's document keeps the texts the document leaves out absent.
TEST_F(TitleBanAndOverrideTablesTest, ServerGroupsFromTheOperatorDocumentKeepItsAbsentTexts)
{
    ASSERT_EQ(OEMServerListDataPool::Instance().FromDocument(
                  R"(<root><config><agentid>1</agentid></config><groups><group id="1" expand="True" fcolor="ffffff" )"
                  R"(hcolor="ffffff"/><group id="2" expand="False" fcolor="ffffff" hcolor="ffffff">South</group>)"
                  R"(</groups><ips><ip id="a">h:7000</ip></ips><serverlistv2><server id="5" groupid="1" ip="a"/>)"
                  R"(<server id="6" groupid="2" ip="a" clientname="s" flag=""/></serverlistv2></root>)"),
              LoadResult::Success());
    EXPECT_EQ(Lua("local g = CFG.Get_ServerList(1) local s = g.ServerInfo[1] local t = CFG.Get_ServerList(2) "
                  "return Show(g.GroupName, s.ServerName, s.ServerIP, s.ServerPort, s.AreaID, s.Flag == '', "
                  "t.GroupName, t.ServerInfo[1].ServerName, t.ServerInfo[1].Flag == '')"),
              "nil,nil,h,7000,5,true,South,s,true");
    EXPECT_EQ(ServerListDataPool::Instance().Get(1)->GroupName, "");
}

} // namespace
} // namespace TablesTest
