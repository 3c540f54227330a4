// Table rows as scripts hold them, through real LuaJIT and the game's generated registrations in the
// order the script services add them: a new row of every class, each column kind read and written in its
// script form, the eight row operations against the row's own C++ forms, and a pool's row written by one
// script and seen by every other reader.

#include "game/script/DataScriptAPITables.h"
#include "game/script/GameBindings.h"
#include "game/script/GameScriptEnums.h"
#include "game/script/TableScriptsBindings.h"
#include "platform/lua/LuaState.h"
#include "tables/engine/TableRegistry.h"
#include "tests/game/script/DataScriptHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace CorvaTest
{
namespace
{

void ClearPools()
{
    itemDataPool::Instance().Clear();
    WeaponDataPool::Instance().Clear();
    GUIAtlasDataPool::Instance().Clear();
    GUIAtlasDataPool::Instance().ClearExtData();
    ServerListDataPool::Instance().Clear();
    GameOvrConfigDataPool::Instance().Clear();
}

void Bind(Platform::Lua::LuaState& state)
{
    CorvaGame::BindGameScriptEnums(state);
    CorvaGame::BindGameDescription(state);
    CorvaGame::BindTableDescription(state);
}

class TableRowScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearPools();
        Bind(state);
        ASSERT_TRUE(state.DoString(DataScriptHelpers, "helpers"));
    }
    void TearDown() override { ClearPools(); }

    std::string Run(Platform::Lua::LuaState& lua, const std::string& chunk)
    {
        const auto result = lua.DoStringAndReturn<std::string>(
            "local ok, r = pcall(function()\n" + chunk +
                "\nend) return ok and tostring(r) or ('error: ' .. tostring(r))",
            "case");
        return result.value_or("<no result>");
    }
    std::string Run(const std::string& chunk) { return Run(state, chunk); }

    Platform::Lua::LuaState state;
};

struct Case
{
    std::string chunk;
    std::string expected;
};

// Every column kind the schemas use: a fresh row's value, then a written one read back.
TEST_F(TableRowScriptTest, EveryColumnKindReadsAndWrites)
{
    const std::vector<Case> cases = {
        // integers of every width, text, bool, float
        {"local r = item.New() local f = Show(r.Id, r.Type, r.Name == nil) r.Id = 65535 r.Type = 200 "
         "r.Name = '剑' return f .. ' ' .. Show(r.Id, r.Type, r.Name)",
         "0,0,true 65535,200,剑"},
        {"local r = rank.New() r.RangeMin = -32768 return Show(r.RangeMin)", "-32768"},
        {"local r = item.New() return Try(function() r.Type = 256 end) ~= 'ok' and Show(r.Type)", "0"},
        {"local r = item_equip.New() r.MEffect45 = -5 return Show(r.MEffect45)", "-5"},
        {"local r = faction_building.New() r.Capital = 4294967296 return Show(r.Capital)", "4294967296"},
        {"local r = ServerList.New() local f = r.Expand r.Expand = true return Show(f, r.Expand)",
         "false,true"},
        {"local r = AnimSetting.New() r.Speed = 0.25 return Show(r.Speed)", "0.25"},
        // enumerations
        {"local r = Weapon.New() local f = r.BoneType:ToInt() r.BoneType = eModelBoneType.R_Hand "
         "return Show(f, r.BoneType == eModelBoneType.R_Hand)",
         "0,true"},
        // engine values
        {"local r = ServerList.New() r.ExpandColor = {r = 1, g = 0.5, b = 0.25} local c = r.ExpandColor "
         "return Show(c.r, c.g, c.b, c.a)",
         "1,0.5,0.25,1"},
        {"local r = ParticleCfg.New() local f = Show(r.Duration, r.Looping, r.StartColor) r.Duration = 2 "
         "r.Looping = false r.StartColor = {r = 0, g = 1, b = 0, a = 0.5} "
         "return f .. ' ' .. Show(r.Duration, r.Looping, r.StartColor.g, r.StartColor.a)",
         "nil,nil,nil 2,false,1,0.5"},
        {"local d = SceneDynamicItemData.New() d.m_Position = {x = 1, y = 2, z = 3} d.ItemRefPoint = {x = 4, "
         "y = 5} "
         "return Show(d.m_Position.z, d.ItemRefPoint.y)",
         "3,5"},
        {"local t = TweenData.New() local f = Show(t.From) t.From = {x = 1, y = 0, z = 0} t.From = nil "
         "t.To = {x = 0, y = 7, z = 0} return f .. ' ' .. Show(t.From, t.To.y)",
         "nil nil,7"},
        // the quaternion, the curve, the sprite with its four-vector border, the key-value pair
        {"local d = SceneDynamicItemData.New() local f = Show(d.m_Rotation.w) "
         "d.m_Rotation = {x = 0, y = 0.5, z = 0, w = 0.75} local q = d.m_Rotation "
         "return f .. ' ' .. Show(q.x, q.y, q.z, q.w)",
         "0 0,0.5,0,0.75"},
        {"local t = TweenData.New() local f = Show(t.Keyframe) "
         "t.Keyframe = {{time = 0, value = 1}, {time = 0.5, value = 2, inTangent = 3, outTangent = 4}} "
         "local k = t.Keyframe return f .. ' ' .. Show(#k, k[1].value, k[2].time, k[2].inTangent, "
         "k[2].outTangent)",
         "nil 2,1,0.5,3,4"},
        {"local t = TweenData.New() t.Keyframe = {} local e = #t.Keyframe t.Keyframe = nil return Show(e, "
         "t.Keyframe)",
         "0,nil"},
        {"local a = GUIAtlas.New() local f = Show(a.Sprites) a.Sprites = {{atlasKey = 3, alignment = 1, "
         "border = {x = 1, y = 2, z = 3, w = 4}, name = 'btn', pivot = {x = 0.5, y = 0.5}, "
         "rect = {x = 8, y = 16, width = 32, height = 64}}, {name = nil}} local s = a.Sprites "
         "return f .. ' ' .. Show(#s, s[1].atlasKey, s[1].alignment, s[1].border.w, s[1].name, s[1].pivot.x, "
         "s[1].rect.width, s[1].rect.height, s[2].name, s[2].border.x)",
         "nil 2,3,1,4,btn,0.5,32,64,nil,0"},
        {"local g = GameOvrConfig.New() local f = Show(g.Oeminfo) "
         "g.Oeminfo = {{Key = 'url', Value = 'http://a,b'}, {Key = 'id'}} local p = g.Oeminfo "
         "return f .. ' ' .. Show(#p, p[1].Key, p[1].Value, p[2].Key, p[2].Value == nil)",
         "nil 2,url,http://a,b,id,true"},
        // arrays of numbers and texts, absent and empty
        {"local r = Weapon.New() local f = Show(r.Movements) r.Movements = {} local e = #r.Movements "
         "r.Movements = {4, -5} return f .. ' ' .. Show(e, r.Movements[1], r.Movements[2])",
         "nil 0,4,-5"},
        {"local r = SensitiveConfig.New() r.Words = {'a', 'b'} return Show(#r.Words, r.Words[2])", "2,b"},
        // records held in a row: the list is the row's own records
        {"local r = ServerList.New() local s = ServerData.New() s.ServerName = 'one' r.ServerInfo = {s} "
         "s.ServerName = 'renamed' return Show(#r.ServerInfo, r.ServerInfo[1].ServerName)",
         "1,renamed"},
        // the records no pool holds and the tables in no registry
        {"local v = ClientVersionData.New() v.Product = 'p' v.SoUrl = 'u' return Show(v.Product, v.SoUrl)",
         "p,u"},
        {"local c = ClientVersion.New() c.Param = 'x' return Show(c.Param)", "x"},
        {"local a = ChannelDefAtlas.New() a.IsFrame = true a.Sprites = {{atlasKey = 9}} "
         "return Show(a.IsFrame, a.Sprites[1].atlasKey)",
         "true,9"},
        {"local b = BundleExtInfo.New() local f = Show(b.Type:ToInt()) return f", "0"},
        {"local c = ActionConfig.New() c.ID = 4 c.BehaviorGroups = {ActionBehaviorGroup.New()} "
         "return Show(c.ID, #c.BehaviorGroups)",
         "4,1"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Run(c.chunk), c.expected) << c.chunk;
    }
}

// Every table and record the schemas describe is a class scripts can make, with the eight operations and
// a field per column that reads and writes (each column written with the value it reads on a fresh row).
TEST_F(TableRowScriptTest, EveryRowClassHasItsConstructorOperationsAndColumns)
{
    ASSERT_TRUE(state.DoString(R"lua(
function CheckClass(name, columns)
  local class = _G[name]
  if class == nil then return name .. " unbound" end
  local ok, row = pcall(class.New)
  if not ok or row == nil then return name .. ".New: " .. tostring(row) end
  for _, op in ipairs({"ToXml", "FromXml", "ToBinary", "FromBinary", "ToBinaryEx", "FromBinaryEx",
                       "ToString", "FromString"}) do
    if row[op] == nil then return name .. ":" .. op .. " missing" end
  end
  for _, column in ipairs(columns) do
    local read, value = pcall(function() return row[column] end)
    local wrote, err = pcall(function() row[column] = value end)
    if not read or not wrote then return name .. "." .. column .. ": " .. tostring(err or value) end
  end
  if tostring(row) ~= row:ToString() then return name .. " tostring" end
  return ""
end)lua",
                               "check"));
    // Bound by the game's own description, with its own members.
    const std::set<std::string> elsewhere = {"CameraData"};
    size_t checked = 0;
    for (const CorvaTables::TableInfo& table : CorvaTables::GeneratedTables())
    {
        if (elsewhere.count(table.name) != 0)
            continue;
        std::string columns;
        for (const CorvaTables::ColumnInfo& column : table.Columns())
            columns += std::string(columns.empty() ? "" : ", ") + "'" + column.name + "'";
        EXPECT_EQ(Run("return CheckClass('" + std::string(table.name) + "', {" + columns + "})"), "")
            << table.name;
        ++checked;
    }
    // 134 tables and 16 records.
    EXPECT_EQ(checked, 150u);
}

// A row filled in C++ answers each operation with its own forms; each From operation reads back into a
// new row what the To operation wrote.
TEST_F(TableRowScriptTest, EightRowOperationsMatchTheRowsOwnForms)
{
    auto sword = std::make_shared<item>();
    sword->Id = 7;
    sword->Name = "剑";
    sword->Type = 3;
    itemDataPool::Instance().Add(7, sword);
    auto weapon = std::make_shared<Weapon>();
    weapon->ID = 1;
    weapon->ID2 = 2;
    weapon->Movements = {4, 5};
    weapon->BoneType = eModelBoneType::R_Hand;
    WeaponDataPool::Instance().Add(1, 2, weapon);
    auto atlas = std::make_shared<GUIAtlas>();
    atlas->Key = 11;
    CorvaFramework::SpriteData sprite;
    sprite.atlasKey = 11;
    sprite.name = "btn";
    sprite.border = Platform::Engine::Vector4(1, 2, 3, 4);
    atlas->Sprites = {sprite};
    GUIAtlasDataPool::Instance().Add(11, atlas);

    struct Row
    {
        std::string get;  // the Lua expression of the pool's row
        std::string make; // the class scripts make a new one of
        const CorvaFramework::IData* row;
        int32_t columns;
        std::string attribute; // one attribute its element carries
        std::shared_ptr<CorvaFramework::IData> fresh;
    };
    const std::vector<Row> rows = {
        {"DB.Get_item(7)", "item", sword.get(), item::ColumnCount, "Id=\"7\"", std::make_shared<item>()},
        {"CFG.Get_Weapon(1, 2)", "Weapon", weapon.get(), Weapon::ColumnCount, "ID2=\"2\"",
         std::make_shared<Weapon>()},
        {"CFG.Get_GUIAtlas(11)", "GUIAtlas", atlas.get(), GUIAtlas::ColumnCount, "Key=\"11\"",
         std::make_shared<GUIAtlas>()}};
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.make);
        EXPECT_EQ(Run("return " + r.get + ":ToString()"), r.row->ToString());
        EXPECT_EQ(Run("return tostring(" + r.get + ")"), r.row->ToString());
        EXPECT_EQ(Run("local x = " + r.get + ":ToXml() return Show(x:sub(1, 9), x:find('" + r.attribute +
                      "', 1, true) ~= nil)"),
                  "<content ,true");
        CorvaFramework::BinaryWriter writer;
        r.row->ToBinary(writer);
        const std::vector<uint8_t>& bytes = writer.Bytes();
        EXPECT_EQ(Run("local b = " + r.get + ":ToBinary() return Show(#b, b[1], b[#b])"),
                  std::to_string(bytes.size()) + "," + std::to_string(bytes.front()) + "," +
                      std::to_string(bytes.back()));
        CorvaFramework::BinaryExData entries;
        r.row->ToBinaryEx(entries);
        EXPECT_EQ(
            Run("local n = 0 for k, v in pairs(" + r.get + ":ToBinaryEx()) do n = n + 1 end return Show(n)"),
            std::to_string(entries.Count()));
        // Each From operation on a new row, and FromString's column count.
        const std::string text = r.row->ToString();
        EXPECT_EQ(Run("local s = " + r.get + " local n = " + r.make +
                      ".New() n:FromXml(s:ToXml()) return n:ToString()"),
                  text);
        // The binary form writes an empty text as one blank, which reads back as the blank.
        CorvaFramework::BinaryReader reader(bytes);
        r.fresh->FromBinary(reader);
        EXPECT_NE(r.fresh->ToString(), text);
        EXPECT_EQ(Run("local s = " + r.get + " local n = " + r.make +
                      ".New() n:FromBinary(s:ToBinary()) return n:ToString()"),
                  r.fresh->ToString());
        EXPECT_EQ(Run("local s = " + r.get + " local n = " + r.make +
                      ".New() n:FromBinaryEx(s:ToBinaryEx()) return n:ToString()"),
                  text);
        EXPECT_EQ(Run("local s = " + r.get + " local n = " + r.make +
                      ".New() local c = n:FromString(s:ToString()) return Show(c) .. ' ' .. n:ToString()"),
                  std::to_string(r.columns) + " " + text);
    }
}

// The records no pool holds take the same operations; the failures of a form come back as script errors.
TEST_F(TableRowScriptTest, RecordFormsAndTheirFailures)
{
    const std::vector<Case> cases = {
        {"local v = ClientVersionData.New() v.Product = 'p' v.OemUrl = 'o' return v:ToString()", "p,,o,,"},
        {"local v = ClientVersionData.New() return Show(v:FromString('a,b,c,d,e,f'), v.Product, v.SoUrl)",
         "5,a,e"},
        {"local v = ClientVersionData.New() return Try(function() v:FromString('a,b,c,d') end) ~= 'ok'",
         "true"},
        {"local v = ClientVersionData.New() return Try(function() v:ToBinaryEx() end) ~= 'ok'", "true"},
        {"local v = ClientVersionData.New() v.AppUrl = 'http://x' local n = ClientVersionData.New() "
         "n:FromXml(v:ToXml()) local m = ClientVersionData.New() m:FromBinary(v:ToBinary()) return "
         "Show(n.AppUrl, m.AppUrl)",
         "http://x,http://x"},
        // a field in no stored form is the script's to read and write, and no form carries it
        {"local v = SoVersion.New() v.ID = 'a' v.savePath = '/n/' local d = SoData.New() d.Name = 'x.so' "
         "d.savePath = '/d/' v.data = {d} local n = SoVersion.New() n:FromXml(v:ToXml()) "
         "local m = SoVersion.New() m:FromBinary(v:ToBinary()) "
         "return Show(v.savePath, v.data[1].savePath, n.savePath, n.data[1].savePath, m.savePath, "
         "n.data[1].Name)",
         "/n/,/d/,nil,nil,nil,x.so"},
        {"local d = SceneDynamicItemData.New() d.m_Rotation = {x = 0, y = 1, z = 0, w = 0} d.m_ZoneIndex = "
         "{3} "
         "local n = SceneDynamicItemData.New() n:FromBinaryEx(d:ToBinaryEx()) "
         "local m = SceneDynamicItemData.New() m:FromString(d:ToString()) "
         "return Show(n.m_Rotation.y, n.m_ZoneIndex[1], m.m_Rotation.y, m.m_ZoneIndex[1])",
         "1,3,1,3"},
        {"local t = TweenData.New() t.Keyframe = {{time = 1, value = 2}} local n = TweenData.New() "
         "n:FromXml(t:ToXml()) local m = TweenData.New() m:FromBinary(t:ToBinary()) "
         "return Show(n.Keyframe[1].value, m.Keyframe[1].time)",
         "2,1"},
        {"local g = GameOvrConfig.New() g.Oeminfo = {{Key = 'k', Value = 'v,w'}} local n = "
         "GameOvrConfig.New() "
         "n:FromString(g:ToString()) local m = GameOvrConfig.New() m:FromXml(g:ToXml()) "
         "return Show(n.Oeminfo[1].Value, m.Oeminfo[1].Key)",
         "v,w,k"},
        // a record's hand-written lookup: the first parameter of the kind, the record's own
        {"local b = ActionBehavior.New() local p = ActionParam.New() p.Prop = eParameter.Speed "
         "local q = ActionParam.New() q.Prop = eParameter.Speed b.ActionParams = {p, q} "
         "return Show(b:GetActionParam(eParameter.Speed) == p, b:GetActionParam(eParameter.Target))",
         "true,nil"},
        // a byte list that ends inside a column, text that is no element, keys that name no column
        {"local r = item.New() return Try(function() r:FromBinary({1}) end) ~= 'ok'", "true"},
        {"local r = item.New() return Try(function() r:FromXml('<content Id=\"1\"') end) ~= 'ok'", "true"},
        {"local r = item.New() return Try(function() r:FromBinaryEx({[1] = {1, 0}}) end) ~= 'ok'", "true"},
        {"local r = item.New() return Try(function() r:FromBinary({1, 300}) end) ~= 'ok'", "true"},
        {"local r = item.New() r:FromBinaryEx({Id = {5, 1}, Other = {1}}) return Show(r.Id)", "261"},
        {"return Try(function() item.ToString(nil) end) ~= 'ok'", "true"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Run(c.chunk), c.expected) << c.chunk;
    }
}

// The rows the faces hand out are the pools' own: a write through one reader is what every reader sees,
// C++ and a second script state alike.
TEST_F(TableRowScriptTest, WriteToAPoolRowIsSeenByEveryReader)
{
    auto sword = std::make_shared<item>();
    sword->Id = 7;
    sword->Name = "sword";
    itemDataPool::Instance().Add(7, sword);
    auto server = std::make_shared<ServerList>();
    server->ServerInfo = {std::make_shared<ServerData>()};
    ServerListDataPool::Instance().Add(1, server);
    auto weapon = std::make_shared<Weapon>();
    weapon->ID = 1;
    weapon->ID2 = 2;
    WeaponDataPool::Instance().Add(1, 2, weapon);

    EXPECT_EQ(Run("DB.Get_item(7).Name = 'axe' local ok, r = DB.TryGetValue_item(7) return Show(r.Name)"),
              "axe");
    EXPECT_EQ(
        Run("CFG.Get_ServerList(1).ServerInfo[1].ServerName = 'first' CFG.Get_Weapon(1, 2).Movements = {9} "
            "return Show(CFG.Get_ServerList(1).ServerInfo[1].ServerName)"),
        "first");
    EXPECT_EQ(itemDataPool::Instance().Get(7)->Name, "axe");
    EXPECT_EQ(server->ServerInfo[0]->ServerName, "first");

    Platform::Lua::LuaState other;
    Bind(other);
    ASSERT_TRUE(other.DoString(DataScriptHelpers, "helpers"));
    EXPECT_EQ(Run(other, "return Show(DB.Get_item(7).Name, CFG.GetOnce_Weapon(1).Movements[1])"), "axe,9");
    EXPECT_EQ(Run(other, "DB.Get_item(7).Name = 'bow' return 'ok'"), "ok");
    EXPECT_EQ(Run("return DB.Get_item(7).Name"), "bow");
}

} // namespace
} // namespace CorvaTest
