// Text columns that hold no text, as scripts see them through real LuaJIT and the production table
// bindings: a fresh row's texts, a particle row without its material and the other columns whose files
// may leave the text out read nil; every read of a file gives a text; nil written makes the text absent
// again and the empty text stays a text; both write the same file bytes.

#include "game/script/DataScriptAPITables.h"
#include "game/script/GameBindings.h"
#include "game/script/GameScriptEnums.h"
#include "game/script/TableScriptsBindings.h"
#include "platform/lua/LuaState.h"
#include "tests/game/script/DataScriptHelpers.h"
#include "tests/tables/TablesTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TablesTest
{
namespace
{

class AbsentTextsScriptTest : public TablesTest
{
protected:
    void SetUp() override
    {
        ParticleCfgDataPool::Instance().Clear();
        CorvaGame::BindGameScriptEnums(m_state);
        CorvaGame::BindGameDescription(m_state);
        CorvaGame::BindTableDescription(m_state);
        ASSERT_TRUE(m_state.DoString(DataScriptHelpers, "helpers"));
    }
    void TearDown() override { ParticleCfgDataPool::Instance().Clear(); }

    std::string Run(const std::string& chunk)
    {
        const auto result = m_state.DoStringAndReturn<std::string>(
            "local ok, r = pcall(function()\n" + chunk +
                "\nend) return ok and tostring(r) or ('error: ' .. tostring(r))",
            "case");
        return result.value_or("<no result>");
    }

    Platform::Lua::LuaState m_state;
};

struct Case
{
    const char* what;
    std::string chunk;
    std::string expected;
};

TEST_F(AbsentTextsScriptTest, TextsWithoutTextReadNilAndEveryFileReadGivesOne)
{
    const std::vector<Case> cases = {
        // Fresh rows: no text, written as the empty one.
        {"fresh world row",
         "local r = function_open.New() return Show(r.Name, r.Tips, r.LockedTips, r:ToString())",
         "nil,nil,nil,0,(),0,0,(),(),0,0"},
        {"fresh monster generation row", "local r = monster_gen.New() return Show(r.Name, r.KeyName)",
         "nil,nil"},
        {"fresh item row", "return Show(item.New().Name)", "nil"},
        {"fresh activity row", "return Show(activity.New().Name)", "nil"},
        {"fresh particle row", "return Show(ParticleCfg.New().Material)", "nil"},
        {"fresh record", "return Show(ServerData.New().ServerName)", "nil"},
        // The skill tables' texts are empty texts from the start.
        {"fresh skill row", "local r = skill.New() return Show(r.Name == '', r.KeyName == '')", "true,true"},
        // XML: a missing attribute gives the empty text, but where the file may leave the text out.
        {"XML without attributes",
         "local r = function_open.New() r:FromXml('<content Id=\"7\"/>') "
         "return Show(r.Name == '', r.Tips == '')",
         "true,true"},
        {"XML of an empty attribute",
         "local r = monster_gen.New() r:FromXml('<content Name=\"\"/>') "
         "return Show(r.Name == '', r.KeyName == '')",
         "true,true"},
        {"particle XML without Material",
         "local r = ParticleCfg.New() r:FromXml('<content Id=\"9\" ResKey=\"4\"/>') return Show(r.Material)",
         "nil"},
        {"particle XML with an empty Material",
         "local r = ParticleCfg.New() r:FromXml('<content Id=\"9\" Material=\"\"/>') "
         "return Show(r.Material == '')",
         "true"},
        {"particle XML over a material",
         "local r = ParticleCfg.New() r.Material = 'm' r:FromXml('<content Id=\"9\"/>') "
         "return Show(r.Material)",
         "nil"},
        {"action XML without a name",
         "local a = ActionConfig.New() a:FromXml('<ID id=\"3\"/>') return Show(a.Name)", "nil"},
        {"client version XML",
         "local v = ClientVersion.New() v:FromXml('<content/>') return Show(v.Product, v.ClientVersionUrl, "
         "v.IsSubPackage, v:ToString())",
         "nil,nil,0,,,,,,,0,0,0"},
        // The particle row without Material in the other forms: binary " ", text and keyed bytes "".
        {"particle binary form",
         "local r = ParticleCfg.New() r:FromXml('<content Id=\"9\" ResKey=\"4\"/>') local b = r:ToBinary() "
         "local back = ParticleCfg.New() back:FromBinary(b) return Show(b[13], b[14], back.Material == ' ')",
         "1,32,true"},
        {"particle text form",
         "local r = ParticleCfg.New() r:FromXml('<content Id=\"9\" ResKey=\"4\"/>') "
         "local line = r:ToString() local back = ParticleCfg.New() back:FromString(line) "
         "return Show(line, back.Material == '')",
         "9,4,(),(),(),(),(),(),(),true"},
        {"particle keyed form",
         "local r = ParticleCfg.New() local e = r:ToBinaryEx() local back = ParticleCfg.New() "
         "back:FromBinaryEx(e) return Show(#e.Material, back.Material == '')",
         "0,true"},
        {"text line without items",
         "local r = ParticleCfg.New() r:FromString('\\r') return Show(r.Material == '')", "true"},
        {"keyed map without the column",
         "local r = ParticleCfg.New() r:FromBinaryEx({}) return Show(r.Material)", "nil"},
        // Scripts write nil (no text) and the empty text (a text); both write the same file forms.
        {"nil written",
         "local r = function_open.New() r.Name = 'a' r.Name = nil local n = Show(r.Name) r.Name = '' "
         "return Show(n, r.Name == '')",
         "nil,true"},
        {"nil and the empty text write alike",
         "local a = function_open.New() local b = function_open.New() "
         "b.Name = '' b.Tips = '' b.LockedTips = '' "
         "return Show(a:ToXml() == b:ToXml(), "
         "table.concat(a:ToBinary(), ' ') == table.concat(b:ToBinary(), ' '), "
         "a:ToString() == b:ToString(), #a:ToBinaryEx().Name, #b:ToBinaryEx().Name)",
         "true,true,true,0,0"},
        {"nil written to a skill text",
         "local s = skill.New() s.Name = 'x' s.Name = nil return Show(s.Name == '')", "true"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.chunk), c.expected) << c.what;
}

// The pool's own row: a file row without Material reads nil, and nil a script writes is what C++ reads.
TEST_F(AbsentTextsScriptTest, PoolRowsWithoutTextReadNil)
{
    ParticleCfgDataPool& pool = ParticleCfgDataPool::Instance();
    EXPECT_EQ(pool.FromXml("<root><content Id=\"9\" ResKey=\"4\"/><content Id=\"10\" Material=\"m\"/></root>",
                           false),
              CorvaFramework::LoadResult::Success());
    EXPECT_EQ(Run("return Show(CFG.Get_ParticleCfg(9).Material, CFG.Get_ParticleCfg(10).Material)"), "nil,m");
    ASSERT_TRUE(pool.Get(9)->Material.Absent());
    EXPECT_EQ(pool.Get(9)->Material, "") << "C++ reads no text as the empty text";

    EXPECT_EQ(Run("CFG.Get_ParticleCfg(10).Material = nil return Show(CFG.Get_ParticleCfg(10).Material)"),
              "nil");
    EXPECT_TRUE(pool.Get(10)->Material.Absent());
    EXPECT_EQ(Run("CFG.Get_ParticleCfg(9).Material = '' return Show(CFG.Get_ParticleCfg(9).Material == '')"),
              "true");
    EXPECT_FALSE(pool.Get(9)->Material.Absent());
}

} // namespace
} // namespace TablesTest
