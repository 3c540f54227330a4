// The setting tables against facts written down here from their descriptions, independently of the
// schemas (column counts, stated row widths, hash names), and the nested fight action records read
// by their lower-case XML names. The byte fixture is hand-derived from the column rules.
#include <algorithm>

#include "framework/config/FrameworkSettingDataPoolsInfo.h"
#include "framework/config/GameSettingDataPoolsInfo.h"
#include "framework/kernel/FrameworkText.h"
#include "framework/settings/DeploymentSettings.h"
#include "framework/net/NetHooks.h"
#include "tables/engine/SettingLookups.h"
#include "tables/launcher.h"
#include "tables/scenes.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/tables/TableFacts.h"
#include "tests/tables/TablesTest.h"

namespace TablesTest
{
namespace
{

const TableFact kSettingFacts[] = {
    // Global values and texts
    {"FrameworkGlobalConfig", 3, std::nullopt, "-820840733"},
    {"GameGlobalConfig", 3, std::nullopt, "-1047205673"},
    {"FrameworkLang", 2, std::nullopt, "231103578"},
    {"GameLang", 2, std::nullopt, "581713379"},
    // Web addresses, manifests and script files
    {"Website", 27, std::nullopt, "-882123471"},
    {"BundleInfo", 14, std::nullopt, "-1306562180"},
    {"BundleDependencies", 2, std::nullopt, "-1104976862"},
    {"BundleExtInfo", 3, std::nullopt, "2092743597"},
    {"BaseResConfig", 2, std::nullopt, "1811333135"},
    {"LuaFile", 4, std::nullopt, "2145007554"},
    {"LuaFileCorrespondence", 3, std::nullopt, "660043532"},
    // Fight presentation
    {"ActionUnit", 3, std::nullopt, "-2008086029"},
    {"CmdAction", 4, std::nullopt, "-14040118"},
    {"ActionConfig", 3, std::nullopt, "921636633"},
    {"ActionBehaviorGroup", 2, std::nullopt, ""},
    {"ActionBehavior", 2, std::nullopt, ""},
    {"ActionParam", 3, std::nullopt, ""},
    {"SkillConfig", 8, std::nullopt, "1864519696"},
    // Music, cameras, models and dyes
    {"MapBGM", 2, std::nullopt, "1178798022"},
    {"NpcDialogCamera", 2, std::nullopt, "806986109"},
    {"ModelConfig", 3, std::nullopt, "241210108"},
    {"ModelBoneConfig", 2, std::nullopt, "-1312325078"},
    {"ModelBone", 2, std::nullopt, ""},
    {"ModelRange", 9, 36, "2067616798"},
    {"AvatarModelConfig", 4, std::nullopt, "-1189309329"},
    {"AppearanceColor", 31, std::nullopt, "-1763577330"},
    // Animations, particles, sounds and fonts
    {"AnimSetting", 8, std::nullopt, "467312069"},
    {"ParticleCfg", 9, std::nullopt, "-1780157124"},
    {"AudioCFG", 5, std::nullopt, "1880594742"},
    {"FontFile", 3, std::nullopt, "-1204710736"},
    // Scenes, pictures and sprite animations
    {"SceneLogic", 9, std::nullopt, "-2112010481"},
    {"SceneTerrainPicConfig", 4, std::nullopt, "-345713897"},
    {"SceneShelterPicConfig", 3, std::nullopt, "826225921"},
    {"SceneTerrainPicData", 2, std::nullopt, ""},
    {"SceneEffectItemConfig", 2, std::nullopt, "1820718633"},
    {"CameraMoveSpeed", 3, 12, "-692094111"},
    {"SpriteAnimSetting", 4, std::nullopt, "113661037"},
    {"ChannelDefAtlas", 14, std::nullopt, "-1086212071"},
    // Launcher lists
    {"SoVersion", 8, std::nullopt, "2098841363"},
    {"ServerList", 6, std::nullopt, "613265373"},
    {"ChannelConfig", 5, std::nullopt, "842691704"},
};

using SettingTablesConformanceTest = TablesTest;

TEST_F(SettingTablesConformanceTest, ColumnCountsWidthsAndHashNames)
{
    ExpectFacts(kSettingFacts);
    // The fifth dye part closes the row; the key's XML name differs from its keyed name.
    EXPECT_STREQ(FindTable("AppearanceColor")->Columns()[30].name, "VOffset5");
    EXPECT_STREQ(FindTable("ModelRange")->Columns()[0].xmlName, "id");
}

// Every framework slot is filled from the tables library.
TEST_F(SettingTablesConformanceTest, EveryFrameworkSlotHoldsItsPool)
{
    const auto& names = CorvaFramework::FrameworkSettingDataPoolsInfo::SlotNames();
    const auto& pools = CorvaFramework::FrameworkSettingDataPoolsInfo::GetDataPools();
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        EXPECT_NE(std::find_if(pools.begin(), pools.end(),
                               [&](CorvaFramework::IDataPool* p) { return p->ClassName() == name; }),
                  pools.end());
    }
}

TEST_F(SettingTablesConformanceTest, LauncherListDefaults)
{
    const auto entry = FromXmlText<SoVersion>("<content ID=\"a\"><data Name=\"x.so\" Size=\"3\"/></content>");
    EXPECT_EQ(entry.Version, "0");
    ASSERT_EQ(entry.data.size(), 1u);
    EXPECT_EQ(entry.data[0]->Size, 3);
    const auto group = FromXmlText<ServerList>(
        "<server_info GroupID=\"2\"><ServerInfo testMode=\"True\"/><ServerInfo TestMode=\"True\"/></server_info>");
    EXPECT_EQ(group.ExpandColor.a, 0.0f);
    ASSERT_EQ(group.ServerInfo.size(), 2u);
    EXPECT_TRUE(group.ServerInfo[0]->TestMode);
    EXPECT_FALSE(group.ServerInfo[1]->TestMode);
}

TEST_F(SettingTablesConformanceTest, XmlDefaultsOfTheSettingRows)
{
    const auto site = FromXmlText<Website>("<website/>");
    EXPECT_EQ(site.AreaID, 112309);
    EXPECT_EQ(site.GroupID, 100);
    EXPECT_EQ(site.AgentID, 176);
    EXPECT_EQ(site.LuntanTip, "网站论坛");
    EXPECT_EQ(site.SrcServerList, "");
    EXPECT_EQ(FromXmlText<Website>("<website AreaID=\"x\"/>").AreaID, 112309);
    EXPECT_EQ(FromXmlText<Website>("<website AreaID=\"0\"/>").AreaID, 0);
    EXPECT_EQ(Website{}.FromString("(a),7"), 27);

    // The seven page defaults: fixed paths on hosts the deployment settings give.
    const auto pages = [](const Website& w)
    {
        return std::vector<std::string>{w.FindPswdUrl,     w.WndPayMoneyUrl, w.WndContactUsUrl, w.WndRegisterUrl,
                                        w.WndChgePswdUrl, w.WndFindPswdUrl, w.BBSUrl};
    };
    EXPECT_EQ(pages(site), (std::vector<std::string>{"https://www.example.com/index.do?mod=getpasswd",
                                                     "https://test.example.com/morvik/test/paymoney.html",
                                                     "https://test.example.com/morvik/test/contactus.html",
                                                     "https://test.example.com/morvik/test/register.html",
                                                     "https://test.example.com/morvik/test/changepasswd.html",
                                                     "https://test.example.com/morvik/test/up.html",
                                                     "https://127.0.0.1/game/bbs/"}));
    CorvaTest::TempFolder settings;
    CorvaTest::WriteFile(settings.Path() / "deployment.settings",
                         "website.maker.host = https://maker.test\nwebsite.test.host = http://10.0.0.7:8080\n"
                         "website.local.host = http://localhost\n");
    CorvaFramework::DeploymentSettings::Load("", settings.Path().string());
    const auto configured = FromXmlText<Website>("<website WndFindPswdUrl=\"\"/>");
    CorvaFramework::DeploymentSettings::Load("", "");
    EXPECT_EQ(pages(configured), (std::vector<std::string>{"https://maker.test/index.do?mod=getpasswd",
                                                           "http://10.0.0.7:8080/morvik/test/paymoney.html",
                                                           "http://10.0.0.7:8080/morvik/test/contactus.html",
                                                           "http://10.0.0.7:8080/morvik/test/register.html",
                                                           "http://10.0.0.7:8080/morvik/test/changepasswd.html",
                                                           "", "http://localhost/game/bbs/"}));

    // A manifest row needs its asset kind; its part of the game defaults to unknown.
    EXPECT_ANY_THROW(FromXmlText<BundleInfo>("<content Key=\"1\"/>"));
    EXPECT_EQ(FromXmlText<BundleInfo>("<content Key=\"1\" Type=\"Picture\"/>").Ascription, AssetAscription::UnKnow);
    EXPECT_ANY_THROW(FromXmlText<BundleInfo>("<content Key=\"1\" Type=\"Picture\" Ascription=\"x\"/>"));

    const auto skill = FromXmlText<SkillConfig>("<ID id=\"3\"/>");
    EXPECT_EQ(skill.HitActionID, 1);
    EXPECT_TRUE(skill.IsBack);
    EXPECT_FLOAT_EQ(skill.BackSpeed, 1.0f);
    const auto anim = FromXmlText<AnimSetting>("<content Id=\"1\" Name=\"a\"/>");
    EXPECT_EQ(anim.WrapMode, eAniamtionWrapMode::Once);
    EXPECT_FLOAT_EQ(anim.FadeLength, 0.3f);
    EXPECT_ANY_THROW(FromXmlText<AnimSetting>("<content Id=\"1\" WrapMode=\"once\"/>")); // exact case
    EXPECT_FLOAT_EQ(FromXmlText<AudioCFG>("<content Id=\"a\"/>").BaseVolume, 1.0f);
    EXPECT_FLOAT_EQ(FromXmlText<ModelRange>("<model id=\"4\"/>").SizeY, 1.0f);
    EXPECT_EQ(FromXmlText<ModelRange>("<model id=\"4\"/>").ID, 4);
}

// A weapon part whose bone names no member ends the load and is reported; the parts before it stay.
TEST_F(SettingTablesConformanceTest, ABadWeaponRowEndsTheLoadAndIsReported)
{
    WeaponDataPool& pool = WeaponDataPool::Instance();
    pool.Clear();
    const std::string xml = "<?xml version=\"1.0\"?><root>"
                            "<weapon ID=\"1\" ID2=\"1\" BoneType=\"wep1\"/>"
                            "<weapon ID=\"1\" ID2=\"2\" BoneType=\"nowhere\"/>"
                            "<weapon ID=\"2\" ID2=\"1\" BoneType=\"16\"/></root>";
    const CorvaFramework::LoadResult result = pool.FromXml(xml, false);
    ASSERT_TRUE(result.Text().has_value());
    EXPECT_NE(result.Text()->find("nowhere"), std::string::npos) << result;
    ASSERT_TRUE(pool.Get(1, 1));
    EXPECT_EQ(pool.Get(1, 1)->BoneType, eModelBoneType::wep1);
    EXPECT_FALSE(pool.Get(1, 2));
    EXPECT_FALSE(pool.Get(2, 1)) << "the load ends at the bad row";
    pool.Clear();
}

// Both lineup files hold their rows as "Lineup" elements under "Root" (letter case counts), each group
// of sites a "Sites" element of "Site" children; a lineup without groups reads an empty array.
TEST_F(SettingTablesConformanceTest, LineupRowsStandUnderRoot)
{
    LineupDataPool& lineups = LineupDataPool::Instance();
    LineupPosDataPool& positions = LineupPosDataPool::Instance();
    const struct
    {
        const char* xml;
        int32_t rows;
    } files[] = {
        {"<Root><Lineup ID=\"7\" Name=\"a\"><Sites><Site ID=\"3\" X=\"10\" Y=\"20\" MIN_X=\"1\" MIN_Y=\"2\" "
         "ROW=\"2\" COL=\"4\"/></Sites></Lineup><Lineup ID=\"8\"/></Root>",
         2},
        {"<root><Lineup ID=\"7\"/></root>", 0},
        {"<Root><lineup ID=\"7\"/></Root>", 0},
    };
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.xml);
        lineups.FromXml(file.xml, false);
        EXPECT_EQ(lineups.Count(), file.rows);
    }
    lineups.FromXml(files[0].xml, false);
    const auto lineup = lineups.Get(7);
    ASSERT_TRUE(lineup);
    ASSERT_EQ(lineup->Sites.size(), 1u);
    ASSERT_EQ(lineup->Sites[0]->Sites.size(), 1u);
    const Site& site = *lineup->Sites[0]->Sites[0];
    EXPECT_EQ(std::vector<int32_t>({site.SiteId, site.X, site.Y, site.MinX, site.MinY, site.Row, site.Col}),
              std::vector<int32_t>({3, 10, 20, 1, 2, 2, 4}));
    ASSERT_TRUE(lineups.Get(8));
    EXPECT_TRUE(lineups.Get(8)->Sites.empty());

    positions.FromXml(
        "<Root><Lineup ID=\"7\"><Sites><Site ID=\"3\" X=\"1.5\" Y=\"-2\"/></Sites></Lineup></Root>", false);
    const auto position = positions.Get(7);
    ASSERT_TRUE(position);
    ASSERT_EQ(position->Sites.size(), 1u);
    ASSERT_EQ(position->Sites[0]->Sites.size(), 1u);
    EXPECT_EQ(position->Sites[0]->Sites[0]->SiteId, 3);
    EXPECT_FLOAT_EQ(position->Sites[0]->Sites[0]->X, 1.5f);
    EXPECT_FLOAT_EQ(position->Sites[0]->Sites[0]->Y, -2.0f);
    lineups.Clear();
    positions.Clear();
}

// The framework's texts come from the framework language table, the network's global values from the
// game's global table.
TEST_F(SettingTablesConformanceTest, TextsAndGlobalValuesFromTheirTables)
{
    auto& lang = FrameworkLangDataPool::Instance();
    auto& global = GameGlobalConfigDataPool::Instance();
    lang.Clear();
    global.Clear();
    EXPECT_EQ(lang.FromXml("<root><content ID=\"5\" Text=\"wait {0}\"/></root>", false),
              CorvaFramework::LoadResult::Success());
    EXPECT_EQ(global.FromXml("<root><content ID=\"m_Timeout\" Value=\"30\"/></root>", false),
              CorvaFramework::LoadResult::Success());
    CorvaTables::InstallSettingLookups();
    EXPECT_EQ(CorvaFramework::FrameworkText::String(5, 2), "wait 2");
    EXPECT_EQ(CorvaFramework::FrameworkText::String(6), "6"); // no row: the number itself
    const auto& value = CorvaFramework::NetHooks::Current().GlobalValue;
    EXPECT_EQ(value("m_Timeout"), std::optional<std::string>("30"));
    EXPECT_EQ(value("missing"), std::nullopt);
    CorvaFramework::FrameworkText::SetLookup(nullptr);
    CorvaFramework::NetHooks::Current().GlobalValue = nullptr;
    lang.Clear();
    global.Clear();
}

// A presentation script: one group holding a magic behaviour with one parameter, then an empty group.
const char* const kSkillXml =
    "<ID id=\"7\" name=\"s\" BackSpeed=\"2.5\">"
    "<ActionBehaviorGroup name=\"g\"><ActionBehavior type=\"eSAT_MAGIC\">"
    "<ActionParam prop=\"MagicId\" type=\"INT\" value=\"300\"/></ActionBehavior></ActionBehaviorGroup>"
    "<ActionBehaviorGroup/></ID>";
// ID, Name, HitActionID 1, IsBack, DelayBackTime 500, BackSpeed 2.5, MultiTargetReuse, two groups each
// behind its presence byte: "g" with one behaviour (type 3, one parameter: prop 19, type 1, "300"),
// then the empty group (its empty name as " ").
const char* const kSkillBytes = "07 00 00 00  01 73  01 00 00 00  01  F4 01 00 00  00 00 20 40  00  02 00 00 00"
                                "  01  01 67  01 00 00 00  01  03 00 00 00  01 00 00 00"
                                "  01  13 00 00 00  01 00 00 00  03 33 30 30"
                                "  01  01 20  00 00 00 00";

TEST_F(SettingTablesConformanceTest, NestedActionRecordsByTheirLowerCaseNames)
{
    const auto skill = FromXmlText<SkillConfig>(kSkillXml);
    EXPECT_EQ(skill.ID, 7);
    EXPECT_EQ(skill.Name, "s");
    EXPECT_EQ(skill.HitActionID, 1);
    EXPECT_TRUE(skill.IsBack);
    EXPECT_EQ(skill.DelayBackTime, 500);
    ASSERT_EQ(skill.BehaviorGroups.size(), 2u);
    EXPECT_EQ(BinaryOf(skill), Hex(kSkillBytes));

    const auto back = FromBytes<SkillConfig>(Hex(kSkillBytes));
    EXPECT_FLOAT_EQ(back.BackSpeed, 2.5f);
    ASSERT_EQ(back.BehaviorGroups.size(), 2u);
    ASSERT_TRUE(back.BehaviorGroups[0]);
    EXPECT_EQ(back.BehaviorGroups[0]->Name, "g");
    ASSERT_EQ(back.BehaviorGroups[0]->ActionBehaviors.size(), 1u);
    const auto& behaviour = *back.BehaviorGroups[0]->ActionBehaviors[0];
    EXPECT_EQ(behaviour.Type, ShowActionType::eSAT_MAGIC);
    ASSERT_EQ(behaviour.ActionParams.size(), 1u);
    EXPECT_EQ(behaviour.ActionParams[0]->Prop, eParameter::MagicId);
    EXPECT_EQ(behaviour.ActionParams[0]->Type, eActionParameterType::INT);
    EXPECT_EQ(behaviour.ActionParams[0]->Value, "300");
    ASSERT_TRUE(back.BehaviorGroups[1]);
    EXPECT_TRUE(back.BehaviorGroups[1]->ActionBehaviors.empty());

    // Written back under the same lower-case names.
    const std::string xml = XmlOf(skill);
    for (const char* part : {" id=\"7\"", " name=\"s\"", "<ActionBehavior type=\"eSAT_MAGIC\"",
                             "<ActionParam prop=\"MagicId\" type=\"INT\" value=\"300\""})
    {
        EXPECT_NE(xml.find(part), std::string::npos) << part;
    }
}

TEST_F(SettingTablesConformanceTest, ActionDefaultsAndFailures)
{
    // A behaviour without a type is the default one, its parameters still read.
    const auto behaviour =
        FromXmlText<ActionBehavior>("<ActionBehavior><ActionParam prop=\"StartTime\" type=\"INT\"/></ActionBehavior>");
    EXPECT_EQ(behaviour.Type, ShowActionType::eSAT_DEFAULT);
    EXPECT_EQ(behaviour.ActionParams.size(), 1u);
    EXPECT_EQ(behaviour.GetActionParam(eParameter::LifeTime), nullptr);
    const auto twice = FromXmlText<ActionBehavior>("<ActionBehavior><ActionParam prop=\"Speed\" type=\"INT\" "
                                                   "value=\"1\"/><ActionParam prop=\"Speed\" type=\"INT\" "
                                                   "value=\"2\"/></ActionBehavior>");
    ASSERT_TRUE(twice.GetActionParam(eParameter::Speed));
    EXPECT_EQ(twice.GetActionParam(eParameter::Speed)->Value, "1");
    EXPECT_EQ(ActionBehavior{}.GetActionParam(eParameter::Speed), nullptr);

    // A parameter without its kind or with an unknown one fails, and so does the row holding it.
    EXPECT_ANY_THROW(FromXmlText<ActionParam>("<ActionParam type=\"INT\"/>"));
    EXPECT_ANY_THROW(FromXmlText<ActionParam>("<ActionParam prop=\"Nope\" type=\"INT\"/>"));
    EXPECT_ANY_THROW(FromXmlText<ActionUnit>(
        "<ID id=\"1\"><ActionBehaviorGroup><ActionBehavior type=\"x\"/></ActionBehaviorGroup></ID>"));

    // A text line names the members; an unknown name keeps the column.
    ActionParam param;
    EXPECT_EQ(param.FromString("StartTime,INT,(300)"), 3);
    EXPECT_EQ(param.Prop, eParameter::StartTime);
    EXPECT_EQ(param.Type, eActionParameterType::INT);
    EXPECT_EQ(param.Value, "300");
    EXPECT_EQ(param.FromString("Nope,STRING,(x)"), 3);
    EXPECT_EQ(param.Prop, eParameter::StartTime);
    EXPECT_EQ(param.Type, eActionParameterType::STRING);

    // A command's units are child elements with decimal text, kept in order through the keyed form.
    const auto command = FromXmlText<CmdAction>(
        "<ID id=\"1\" type=\"2\" name=\"n\"><ActionUnit>4</ActionUnit><ActionUnit>9</ActionUnit></ID>");
    EXPECT_EQ(command.Type, 2);
    ASSERT_EQ(command.ActionUnit, (std::vector<int32_t>{4, 9}));
    CmdAction copy;
    copy.FromBinaryEx(ExOf(command));
    EXPECT_EQ(copy.ActionUnit, (std::vector<int32_t>{4, 9}));
}

// Text lines of the manifest and presentation rows: a line of carriage returns has no items and resets
// the plain columns to zero (not to their XML defaults) while enumerations and arrays stay.
TEST_F(SettingTablesConformanceTest, ManifestAndPresentationTextLines)
{
    BundleInfo bundle;
    bundle.Key = 9;
    bundle.Path = "p";
    bundle.Type = CorvaFramework::AssetType::Picture;
    bundle.Ascription = AssetAscription::UI;
    bundle.BytesLength = 5;
    EXPECT_EQ(bundle.ToString(), "9,(p),(),(),(),(),Picture,(),5,UI,(),(),0,()");
    BundleInfo reset = bundle;
    EXPECT_EQ(reset.FromString("\r\r"), 0);
    EXPECT_EQ(reset.ToString(), "0,(),(),(),(),(),Picture,(),0,UI,(),(),0,()");
    BundleInfo keyOnly = bundle;
    EXPECT_EQ(keyOnly.FromString("4"), 14);
    EXPECT_EQ(keyOnly.ToString(), "4,(p),(),(),(),(),Picture,(),5,UI,(),(),0,()");
    EXPECT_EQ(keyOnly.FromString("1,(),(),(),(),(),Prefab"), 14);
    EXPECT_EQ(keyOnly.Type, CorvaFramework::AssetType::Prefab);
    keyOnly.FromString("1,(),(),(),(),(),6"); // only a member name counts in a text line
    EXPECT_EQ(keyOnly.Type, CorvaFramework::AssetType::Prefab);

    // Without dependencies: count 0 in the byte forms, no child element, "()" in the line.
    BundleDependencies none;
    none.Key = 7;
    EXPECT_EQ(BinaryOf(none), Hex("07 00 00 00  00 00 00 00"));
    EXPECT_EQ(ExOf(none).Find("Dependencies_len")->size(), 4u);
    EXPECT_EQ((*ExOf(none).Find("Dependencies_len"))[0], 0);
    EXPECT_EQ(XmlOf(none), "<content Key=\"7\"/>");
    EXPECT_EQ(none.ToString(), "7,()");
    none.Dependencies = std::vector<int32_t>{3, 12};
    EXPECT_EQ(none.ToString(), "7,(3,12)");
    BundleDependencies keyed;
    keyed.FromBinaryEx(ExOf(none));
    EXPECT_EQ(keyed.Dependencies, (std::vector<int32_t>{3, 12}));
    EXPECT_EQ(keyed.FromString("8,()"), 2); // no items in the array: it stays
    EXPECT_EQ(keyed.Dependencies, (std::vector<int32_t>{3, 12}));
    EXPECT_EQ(FromXmlText<BundleDependencies>(
                  "<content Key=\"1\"><Dependencies>x</Dependencies><Dependencies>4</Dependencies></content>")
                  .Dependencies,
              (std::vector<int32_t>{0, 4}));

    BundleExtInfo cache;
    cache.ID = "a";
    cache.Key = 5;
    cache.Type = CacheType::Long;
    EXPECT_EQ(cache.ToString(), "a,5,Long");
    BundleExtInfo cacheBack;
    EXPECT_EQ(cacheBack.FromString("a,5,Long"), 3);
    EXPECT_EQ(cacheBack.ToString(), "a,5,Long");
    EXPECT_ANY_THROW(ExOf(cache));
    // The cache line must hold all three values: a number key and a member's type, by name or value.
    const struct
    {
        const char* line;
        std::optional<std::string> read; // the row's line after the read, or none when the read fails
    } kCacheLines[] = {
        {"b,18446744073709551615,Manual", "b,18446744073709551615,Manual"},
        {"b, 7 ,Depend", "b,7,Depend"},
        {"b,7,2", "b,7,Long"},
        {"b,x,Long", std::nullopt},
        {"b, ,Long", std::nullopt},
        {"b,-1,Long", std::nullopt},
        {"b,18446744073709551616,Long", std::nullopt},
        {"b,7,long", std::nullopt},
        {"b,7,Later", std::nullopt},
        {"b,7,9", std::nullopt},
        {"b,7", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : kCacheLines)
    {
        SCOPED_TRACE(c.line);
        BundleExtInfo row = cache;
        if (c.read)
        {
            EXPECT_EQ(row.FromString(c.line), 3);
            EXPECT_EQ(row.ToString(), *c.read);
        }
        else
            EXPECT_ANY_THROW(row.FromString(c.line));
    }
    try
    {
        BundleExtInfo row;
        row.FromString("b,x,Long");
        ADD_FAILURE() << "a key that is no number was read";
    }
    catch (const std::exception& error)
    {
        EXPECT_STREQ(error.what(), "BundleExtInfo cannot read 'x' as its Key in its text line");
    }

    // The configured unit's line needs its three items and a decimal int32 ID; the name and groups read
    // as any unit's do.
    const struct
    {
        const char* line;
        std::optional<int32_t> id; // the ID read, or none when the read fails
    } kConfigLines[] = {
        {"3,fire,()", 3},
        {"-4,a b,((g),())", -4},
        {"x,fire,()", std::nullopt},
        {"3.5,fire,()", std::nullopt},
        {"2147483648,fire,()", std::nullopt},
        {",fire,()", std::nullopt},
        {"3,fire", std::nullopt},
        {"\r", std::nullopt},
    };
    for (const auto& c : kConfigLines)
    {
        SCOPED_TRACE(c.line);
        ActionConfig row;
        row.ID = 11;
        if (c.id)
        {
            EXPECT_EQ(row.FromString(c.line), 3);
            EXPECT_EQ(row.ID, *c.id);
        }
        else
            EXPECT_ANY_THROW(row.FromString(c.line));
    }
    ActionConfig config;
    config.ID = 5;
    config.Name = "fire";
    config.BehaviorGroups = {std::make_shared<ActionBehaviorGroup>()};
    config.BehaviorGroups[0]->Name = "g";
    ActionConfig configBack;
    ASSERT_EQ(configBack.FromString(config.ToString()), 3) << config.ToString();
    EXPECT_EQ(configBack.ToString(), config.ToString());
    ASSERT_EQ(configBack.BehaviorGroups.size(), 1u);
    EXPECT_EQ(configBack.BehaviorGroups[0]->Name, "g");

    ActionParam param;
    param.Prop = eParameter::MagicId;
    param.Type = eActionParameterType::INT;
    param.Value = "300";
    EXPECT_EQ(param.FromString("\r\r"), 0);
    EXPECT_EQ(param.Value, "");
    EXPECT_EQ(param.Prop, eParameter::MagicId);
    EXPECT_EQ(param.Type, eActionParameterType::INT);

    SkillConfig skill = FromXmlText<SkillConfig>(kSkillXml);
    EXPECT_EQ(skill.ToString(),
              "7,(s),1,True,500,2.5,False,(((g),((eSAT_MAGIC,((MagicId,INT,(300)))))),((),()))");
    EXPECT_EQ(FromXmlText<SkillConfig>(XmlOf(skill)).ToString(), skill.ToString());
    // The binary form writes the empty group name as a blank.
    EXPECT_EQ(FromBytes<SkillConfig>(BinaryOf(skill)).ToString(),
              "7,(s),1,True,500,2.5,False,(((g),((eSAT_MAGIC,((MagicId,INT,(300)))))),(( ),()))");
    SkillConfig line;
    EXPECT_EQ(line.FromString(skill.ToString()), 8);
    EXPECT_EQ(line.ToString(), skill.ToString());
    EXPECT_EQ(line.FromString("\r"), 0);
    EXPECT_EQ(line.ToString(), "0,(),0,False,0,0,False,(((g),((eSAT_MAGIC,((MagicId,INT,(300)))))),((),()))");
}

} // namespace
} // namespace TablesTest
