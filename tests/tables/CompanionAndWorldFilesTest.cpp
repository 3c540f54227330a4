// The buff, pet, skill spell, map, monster and NPC tables read from their files on disk by the config file
// manager (the binary ".png" and the text ".mcs" forms a client without debug mode reads), then asked
// through their pools and through real LuaJIT with the production game and table bindings.

#include <filesystem>
#include <string>
#include <vector>

#include "framework/config/ConfigFileManager.h"
#include "framework/config/TableArchive.h"
#include "framework/crypto/TableCipher.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/log/ReceivedValueLine.h"
#include "game/script/DataScriptAPITables.h"
#include "game/script/GameBindings.h"
#include "game/script/GameScriptEnums.h"
#include "game/script/TableScriptsBindings.h"
#include "platform/lua/LuaState.h"
#include "tables/skills.h"
#include "tables/world.h"
#include "tests/game/script/DataScriptHelpers.h"
#include "tests/tables/TablesTest.h"

namespace TablesTest
{
namespace
{

namespace fs = std::filesystem;
using CorvaFramework::ConfigFileManager;

class CompanionAndWorldFilesTest : public TablesTest
{
protected:
    void SetUp() override
    {
        CorvaFramework::LoomUtility::Initialize();
        ClearPools();
        CorvaGame::BindGameScriptEnums(m_state);
        CorvaGame::BindGameDescription(m_state);
        CorvaGame::BindTableDescription(m_state);
        ASSERT_TRUE(m_state.DoString(DataScriptHelpers, "helpers"));
    }
    void TearDown() override { ClearPools(); }

    static void ClearPools()
    {
        buffDataPool::Instance().Clear();
        petDataPool::Instance().Clear();
        skill_spellDataPool::Instance().Clear();
        mapDataPool::Instance().Clear();
        monsterDataPool::Instance().Clear();
        npcDataPool::Instance().Clear();
    }

    fs::path DbFile(const std::string& name) const
    {
        const fs::path file = m_harness.PersistentDataPath() / "Config/DB" / name;
        fs::create_directories(file.parent_path());
        return file;
    }

    // Puts the XML rows into the pool, writes the pool's binary file where the manager looks, empties the
    // pool and loads it again from that file.
    template <class Pool> void ThroughBinaryFile(Pool& pool, const std::string& rows)
    {
        ASSERT_EQ(pool.FromXml("<root>" + rows + "</root>", false), CorvaFramework::LoadResult::Success());
        const fs::path file = DbFile(pool.HashName() + ".png");
        pool.ToBinaryFile(file.string());
        pool.Clear();
        ASSERT_TRUE(ConfigFileManager::Instance()->Load(pool));
        fs::remove(file);
    }

    // Writes a text-form file of the lines as the table tools do (version line, then the pool's lines)
    // and loads the pool from it.
    template <class Pool> bool FromTextFile(Pool& pool, const std::vector<std::string>& lines)
    {
        std::string text = "CLIENTCONFIGVER=1\n";
        for (const std::string& line : lines)
            text.append(line).append("\n");
        const std::vector<uint8_t> plain(text.begin(), text.end());
        const fs::path file = DbFile(fs::path(pool.Path()).stem().string() + ".mcs");
        CorvaTest::WriteFile(file,
                             CorvaFramework::TableCipher::Encrypt(
                                 CorvaFramework::TableArchive::ZipBytes(std::span<const uint8_t>(plain))));
        const bool loaded = ConfigFileManager::Instance()->Load(pool);
        fs::remove(file);
        return loaded;
    }

    // What the chunk returns; a chunk that raises leaves its error in the log.
    std::string Run(const std::string& chunk)
    {
        return m_state.DoStringAndReturn<std::string>(chunk, "case").value_or("<error>");
    }

    struct Case
    {
        const char* chunk;
        const char* expected;
    };
    void ExpectScripts(const std::vector<Case>& cases)
    {
        for (const Case& c : cases)
            EXPECT_EQ(Run(c.chunk), c.expected) << c.chunk;
    }

    Platform::Lua::LuaState m_state;
};

// A buff's two 64-bit presentations come back whole from the binary file, and scripts reach the rows by id.
TEST_F(CompanionAndWorldFilesTest, BuffRowsFromTheBinaryFile)
{
    buffDataPool& pool = buffDataPool::Instance();
    ThroughBinaryFile(pool, R"(<content Id="3" Name="burn" Act="4294967297" IconMagic="1230007"/>)"
                            R"(<content Id="1" Icon="18446744073709551615"/>)");
    ASSERT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.Get(3)->Act, (uint64_t{1} << 32) + 1);
    EXPECT_EQ(pool.Get(1)->Icon, UINT64_MAX);
    EXPECT_EQ(pool.Get(1)->Name, " ") << "an empty text comes back from the binary form as one blank";
    ExpectScripts({
        {"return Show(DB.Has_buff(3), DB.Has_buff(2), DB.GetTotalCount_buff())", "true,false,2"},
        {"return Show(DB.Get_buff(3).Name, DB.Get_buff(3).Act, DB.Get_buff(3).IconMagic)",
         "burn,4294967297,1230007"},
        {"return Show(DB.TryGetValue_buff(2))", "false,nil"},
        {"local ok, row = DB.TryGetValue_buff(1) return Show(ok, row.Name == ' ', row.MInfo == ' ')",
         "true,true,true"},
        {"local k = DB.GetbuffAllKeys() return Show(#k, k[1], k[2])", "2,3,1"},
    });
}

// A pet file's rows fill the key-name map as they are read, in the binary and in the text form: the name
// points at the last row read that bore it, the walk answers the first stored bearer's id, and scripts
// reach both lookups.
TEST_F(CompanionAndWorldFilesTest, PetKeyNamesFromBothFileForms)
{
    petDataPool& pool = petDataPool::Instance();
    ThroughBinaryFile(pool,
                      R"(<content Id="4" Level="1" KeyName="cat"/><content Id="4" Level="2" KeyName="cat"/>)"
                      R"(<content Id="7" Level="1" KeyName="dog"/><content Id="9" Level="1" KeyName="dog"/>)"
                      R"(<content Id="3" Level="1"/>)");
    EXPECT_EQ(pool.GetPetInfoByKeyName("cat")->Level, 2u);
    EXPECT_EQ(pool.GetPetInfoByKeyName("dog")->Id, 9);
    EXPECT_EQ(pool.GetPetIdByKeyName("dog"), 7);
    EXPECT_EQ(pool.GetPetIdByKeyName(" "), 3) << "the empty name is one blank after the binary form";
    EXPECT_EQ(pool.GetPetInfoByKeyName(""), nullptr);
    ExpectScripts({
        {"return Show(LD.GetPetInfoByKeyName('cat').Level, LD.GetPetInfoByKeyName('Cat'))", "2,nil"},
        {"local G = GameGeneralScriptUtility "
         "return Show(G.GetPetIdByKeyName('dog'), G.GetPetIdByKeyName(nil), G.GetPetIdByKeyName('none'))",
         "7,0,0"},
        {"return Show(DB.GetTotalCount_pet(), DB.Has_pet(4), DB.Has_pet(4, 3), DB.GetOnce_pet(4).Level)",
         "4,true,false,1"},
        {"local l = DB.GetpetAllKey2s() return Show(#l, l[1], l[2], l[3])", "5,1,2,1"},
        {"local ok, g = DB.TryGetValues_pet(4) return Show(ok, g[2].KeyName)", "true,cat"},
    });

    // The text form: a row repeating stored keys stays out of the pool, yet its new name leads to the
    // row that stayed; a reload from this file forgets the names only the binary file held.
    ASSERT_TRUE(FromTextFile(pool, {"1", "2", "true", "5,(Fox),(old),1", "true", "5,(Fox),(new),1"}));
    EXPECT_EQ(pool.Count(), 1);
    ASSERT_NE(pool.GetPetInfoByKeyName("new"), nullptr);
    EXPECT_EQ(pool.GetPetInfoByKeyName("new")->KeyName, "old");
    EXPECT_EQ(pool.GetPetIdByKeyName("new"), 0);
    EXPECT_EQ(pool.GetPetIdByKeyName("old"), 5);
    EXPECT_EQ(pool.GetPetInfoByKeyName("cat"), nullptr);
    EXPECT_EQ(Run("return Show(LD.GetPetInfoByKeyName('new').KeyName, DB.GetpetAllKey2s()[1])"), "old,1");
}

// Skill spells keep their 64-bit icon through the binary file; a row of a kind no list takes is still
// there by id.
TEST_F(CompanionAndWorldFilesTest, SkillSpellRowsFromTheBinaryFile)
{
    skill_spellDataPool& pool = skill_spellDataPool::Instance();
    ThroughBinaryFile(pool, R"(<content Id="20" Type="5" Job="3" Icon="18446744073709551615" Skill1="7"/>)"
                            R"(<content Id="10" Name="heart" Main="1"/>)");
    EXPECT_EQ(pool.Get(20)->Icon, UINT64_MAX);
    EXPECT_EQ(pool.GetAllKeys(), (std::vector<uint16_t>{20, 10}));
    ExpectScripts({
        {"local s = DB.Get_skill_spell(20) return Show(s.Type, s.Job, s.Skill1, s.Info == ' ')",
         "5,3,7,true"},
        {"local ok, s = DB.TryGetValue_skill_spell(10) return Show(ok, s.Name, s.Main)", "true,heart,1"},
        {"return Show(DB.TryGetValue_skill_spell(11))", "false,nil"},
        {"local k = DB.Getskill_spellAllKeys() return Show(DB.GetTotalCount_skill_spell(), k[1], k[2])",
         "2,20,10"},
    });
}

// A map text line too short to hold a key name still gives a stored row, found under the empty name, and
// the rows after it load; an unknown name is one error line, no name none.
TEST_F(CompanionAndWorldFilesTest, MapRowsFromATextFileWithAShortLine)
{
    mapDataPool& pool = mapDataPool::Instance();
    ASSERT_TRUE(FromTextFile(pool, {"3", "true", "1,(Harbour),(map_harbour)", "true", "2,(Nameless)", "true",
                                    "3,(Hills),(map_hills)"}));
    EXPECT_EQ(pool.GetAllKeys(), (std::vector<uint16_t>{1, 2, 3}));
    EXPECT_TRUE(pool.Get(2)->KeyName.Absent());
    EXPECT_EQ(pool.GetMapByKeyName("")->Id, 2);
    EXPECT_EQ(pool.GetMapByKeyName("map_hills")->Id, 3);
    m_log.Clear();
    CorvaFramework::ReceivedValueLine::ForgetAll();
    ExpectScripts({
        {"local G = GameGeneralScriptUtility "
         "return Show(G.GetMapByKeyName('map_harbour').Name, G.GetMapByKeyName(nil))",
         "Harbour,nil"},
        {"return Show(DB.Get_map(2).KeyName, DB.Get_map(2).Name, DB.GetTotalCount_map())", "nil,Nameless,3"},
    });
    EXPECT_TRUE(m_log.Errors().empty());
    EXPECT_EQ(Run("return Show(GameGeneralScriptUtility.GetMapByKeyName('Map_Hills'))"), "nil");
    EXPECT_EQ(m_log.Errors(), std::vector<std::string>{"keyName: Map_Hills  is error"});
}

// Monster rows by id and level from the binary file, as scripts see them.
TEST_F(CompanionAndWorldFilesTest, MonsterRowsFromTheBinaryFile)
{
    monsterDataPool& pool = monsterDataPool::Instance();
    ThroughBinaryFile(
        pool, R"(<content Id="7" Level="1"/><content Id="7" Level="30" Name="wolf" MScale="150"/>)"
              R"(<content Id="9" Level="1"/><content Id="5" Level="40"/><content Id="5" Level="0"/>)");
    ExpectScripts({
        {"return Show(DB.GetTotalCount_monster(), DB.Has_monster(9), DB.Has_monster(9, 30))", "3,true,false"},
        {"local k = DB.GetmonsterAllKey1s() return Show(#k, k[1], k[2], k[3])", "3,7,9,5"},
        {"local l = DB.GetmonsterAllKey2s() return Show(#l, l[1], l[2], l[3], l[4], l[5])", "5,1,30,1,40,0"},
        {"local g = DB.Get_monster(7) local n = 0 for _ in pairs(g) do n = n + 1 end "
         "return Show(n, g[30].Name, g[30].MScale)",
         "2,wolf,150"},
        {"return Show(DB.GetOnce_monster(5).Level, DB.Get_monster(5, 0).Level, DB.GetOnce_monster(8))",
         "40,0,nil"},
        {"return Show(DB.Get_monster(8), DB.TryGetValues_monster(8))", "nil,false,nil"},
        {"local ok, m = DB.TryGetValue_monster(7, 30) return Show(ok, m.Name, m.SndDie == ' ')",
         "true,wolf,true"},
    });
}

// NPC rows by key name after the binary file: exact, first stored wins, and an empty or missing name
// finds nothing even where a row's name went through the file as one blank.
TEST_F(CompanionAndWorldFilesTest, NpcKeyNamesFromTheBinaryFile)
{
    npcDataPool& pool = npcDataPool::Instance();
    ThroughBinaryFile(pool, R"(<content Id="5" KeyName="smith" Name="A"/><content Id="3" KeyName="smith"/>)"
                            R"(<content Id="8"/>)");
    EXPECT_EQ(pool.GetNpcByKeyName("smith")->Id, 5);
    ExpectScripts({
        {"return Show(DB.Get_npc_keyname('smith').Name, DB.Get_npc_keyname(' ').Id)", "A,8"},
        {"return Show(DB.Get_npc_keyname(''), DB.Get_npc_keyname(nil), DB.Get_npc_keyname('Smith'))",
         "nil,nil,nil"},
        {"return Show(DB.Get_npc_keyname('smith '), DB.GetTotalCount_npc(), DB.GetnpcAllKeys()[3])",
         "nil,3,8"},
    });
    EXPECT_EQ(m_harness.Logs().Count(Platform::Engine::LogType::Error), 0u);
}

} // namespace
} // namespace TablesTest
