// The launcher tables: the boot record's operations, the version and override tables in their forms,
// and the operator's server-list document with the server list it rebuilds.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/config/ContentFileLookup.h"
#include "framework/config/GameSettingDataPoolsInfo.h"
#include "framework/kernel/DebugMode.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/net/NetHooks.h"
#include "tables/launcher.h"
#include "tables/members/OEMServerList.h"
#include "tables/startup/StartUpTables.h"
#include "tests/tables/TablesTest.h"

namespace
{

using namespace TablesTest;
using CorvaFramework::BinaryExData;

class LauncherTablesTest : public TablesTest::TablesTest
{
protected:
    LauncherTablesTest()
    {
        CorvaTables::RegisterLauncherTables();
        Boot().Clear();
        SoVersionDataPool::Instance().Clear();
        ServerListDataPool::Instance().Clear();
        OEMServerListDataPool::Instance().Clear();
    }
    ~LauncherTablesTest() override { CorvaFramework::DebugMode::Set(false); }

    // Writes the row in every form it has and reads each back into a fresh row; each must give the
    // same text line.
    template <class Row> void ExpectRoundTrips(const Row& row, bool keyed)
    {
        const std::string line = row.ToString();
        Row fromText;
        fromText.FromString(line);
        EXPECT_EQ(fromText.ToString(), line) << "text";
        EXPECT_EQ(FromBytes<Row>(BinaryOf(row)).ToString(), line) << "binary";
        EXPECT_EQ(FromXmlText<Row>(XmlOf(row)).ToString(), line) << "xml";
        if (keyed)
        {
            Row fromEx;
            fromEx.FromBinaryEx(ExOf(row));
            EXPECT_EQ(fromEx.ToString(), line) << "keyed";
        }
    }

    static BootConfigDataPool& Boot() { return BootConfigDataPool::Instance(); }

    // A boot row per entry: none gives a row whose record list is empty, a text a row with one record
    // of that version.
    static void BootRows(const std::vector<std::optional<std::string>>& versions)
    {
        for (const auto& version : versions)
        {
            auto row = std::make_shared<BootConfig>();
            if (version)
            {
                row->Boot.push_back(std::make_shared<BootData>());
                row->Boot.back()->Version = *version;
            }
            Boot().Add(row);
        }
    }
    static void SoVersions(const std::vector<std::string>& versions)
    {
        int id = 0;
        for (const std::string& version : versions)
        {
            auto row = std::make_shared<SoVersion>();
            row->ID = "so" + std::to_string(id++);
            row->Version = version;
            SoVersionDataPool::Instance().Add(row->ID, row);
        }
    }
};

// ---- The boot record -------------------------------------------------------------------------------

TEST_F(LauncherTablesTest, BootRecordsPickedAndMadeOnDemand)
{
    struct Case
    {
        const char* name;
        std::vector<std::optional<std::string>> rows;
        int32_t index;
        bool missAdd;
        std::optional<std::string> version; // of the record answered; none for no record
        int32_t rowsAfter;
    };
    const Case cases[] = {
        {"empty pool, no add", {}, -1, false, std::nullopt, 0},
        {"empty pool, add past the end", {}, 5, true, "", 1},
        {"index past the end picks row 0", {"a", "b"}, 3, false, "a", 2},
        {"index -1 picks row 0", {"a", "b"}, -1, false, "a", 2},
        {"index 1 picks row 1", {"a", "b"}, 1, false, "b", 2},
        {"row without record, no add", {std::nullopt}, -1, false, std::nullopt, 1},
        {"row without record, add", {std::nullopt}, 0, true, "", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Boot().Clear();
        BootRows(c.rows);
        const auto boot = Boot().GetBoot(c.index, c.missAdd);
        ASSERT_EQ(boot != nullptr, c.version.has_value());
        if (boot)
        {
            EXPECT_EQ(boot->Version, *c.version);
        }
        EXPECT_EQ(Boot().Count(), c.rowsAfter);
        if (c.missAdd)
        {
            EXPECT_EQ(Boot().GetBoot(-1, false), boot); // the made record is the current one
        }
    }
}

TEST_F(LauncherTablesTest, VersionsOfTheClient)
{
    struct Case
    {
        const char* name;
        std::optional<std::string> stored;
        std::vector<std::string> soVersions;
        std::string client;
        int32_t svnStored, svnClient;
        bool newConfig;
    };
    const Case cases[] = {
        {"no record", std::nullopt, {}, "", 0, 0, false},
        {"empty version", "", {}, "", 0, 0, false},
        {"leading zeros drop, revision raised", "2018.07.30.1500", {}, "2018.7.30.1501", 1500, 1501, false},
        {"two parts", "1.2", {}, "1.2.0.1", 0, 1, false},
        {"parts that are no numbers", "a.b", {}, "0.0.0.1", 0, 1, false},
        {"a fifth part is ignored", "2018.9.30.77.5", {}, "2018.9.30.78", 77, 78, false},
        {"native version set: taken unchanged", "2018.9.30.77", {"", "1.0.3"}, "1.0.3", 77, 0, false},
        {"day 227", "2018.9.227.5", {}, "2018.9.227.6", 5, 6, false},
        {"day 228", "2018.9.228.5", {}, "2018.9.228.6", 5, 6, true},
        {"largest revision does not wrap", "1.1.1.2147483647", {}, "1.1.1.2147483648", 2147483647, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Boot().Clear();
        SoVersionDataPool::Instance().Clear();
        if (c.stored)
            BootRows({c.stored});
        SoVersions(c.soVersions);
        EXPECT_EQ(Boot().GetClientVersion(), c.client);
        EXPECT_EQ(Boot().GetVersionSVN(true), c.svnStored);
        EXPECT_EQ(Boot().GetVersionSVN(false), c.svnClient);
        EXPECT_EQ(Boot().IsTempUseNewConfigVersion(), c.newConfig);
    }
    EXPECT_EQ(BootConfigDataPool::SplitVersion("1.#x.3", 1), 3); // comment pieces drop
    EXPECT_EQ(BootConfigDataPool::SplitVersion("1..3", 1), 0);   // empty pieces stay
}

TEST_F(LauncherTablesTest, AreaChannelTypeAndBuildTime)
{
    // Without a record: fallbacks, and the area setter creates nothing.
    Boot().SetAreaID(7);
    EXPECT_EQ(Boot().Count(), 0);
    EXPECT_EQ(Boot().GetAreaID(), 0);
    EXPECT_EQ(Boot().GetChannelIndex(), 0);
    EXPECT_EQ(Boot().GetBuildTime(), "");
    EXPECT_EQ(Boot().GetClientType(), ApplicationType::Full);

    // The version and build time setters make the record.
    Boot().SetBuildTime("t");
    Boot().SetClientVersion("1.2.3.4");
    ASSERT_EQ(Boot().Count(), 1);
    EXPECT_EQ(Boot().GetBuildTime(), "t");
    EXPECT_EQ(Boot().GetVersionDay(true), 3);

    const auto boot = Boot().GetBoot(-1, false);
    boot->AppType = ApplicationType::Mini;
    Boot().SetAreaID(9);
    Boot().SetAreaID(0);
    EXPECT_EQ(Boot().GetAreaID(), 9);
    EXPECT_EQ(Boot().GetClientType(), ApplicationType::Mini);

    const std::pair<const char*, int32_t> channels[] = {{"12", 12}, {"", 0}, {"x1", 0}, {" 3 ", 3}};
    for (const auto& [text, index] : channels)
    {
        boot->Channel = text;
        EXPECT_EQ(Boot().GetChannelIndex(), index) << text;
    }

    // The area source of the pools and the content lookup is the boot record's.
    EXPECT_EQ(CorvaFramework::ContentFileLookup::AreaID(), 9);
}

TEST_F(LauncherTablesTest, BootRowKeepsItsRecordsInTheKeyedForm)
{
    BootConfig row;
    for (const char* version : {"1.0", "2.0"})
    {
        row.Boot.push_back(std::make_shared<BootData>());
        row.Boot.back()->Version = version;
        row.Boot.back()->NetVerificationCodes = {"0#abc"};
    }
    BootConfig read;
    read.FromBinaryEx(ExOf(row));
    EXPECT_EQ(read.ToString(), row.ToString());
    ASSERT_EQ(read.Boot.size(), 2u);
    EXPECT_EQ(read.Boot[1]->Version, "2.0");
}

TEST_F(LauncherTablesTest, BootRowFramesItsRecordsInEveryForm)
{
    BootConfig none;
    EXPECT_EQ(none.ToString(), "()");
    EXPECT_EQ(XmlOf(none), "<content/>");
    const BinaryExData noneEx = ExOf(none);
    ASSERT_NE(noneEx.Find("Boot_len"), nullptr);
    EXPECT_EQ(*noneEx.Find("Boot_len"), Hex("00 00 00 00"));

    BootConfig row;
    row.Boot = {std::make_shared<BootData>()};
    row.Boot[0]->Version = "1.2";
    EXPECT_EQ(row.ToString(), "((" + row.Boot[0]->ToString() + "))");
    EXPECT_NE(XmlOf(row).find("<content><Boot "), std::string::npos) << XmlOf(row);
    const BinaryExData ex = ExOf(row);
    ASSERT_NE(ex.Find("Boot_len"), nullptr);
    EXPECT_EQ(*ex.Find("Boot_len"), Hex("01 00 00 00"));
    EXPECT_NE(ex.Find("Boot_0"), nullptr);

    // Texts that give nothing leave the records as they were: empty, no items, an empty first item.
    for (const auto& [line, result] : std::vector<std::pair<std::string, int>>{{"", 0}, {"\r", 0}, {"()", 1}})
    {
        BootConfig kept;
        kept.Boot = {std::make_shared<BootData>()};
        kept.Boot[0]->Version = "1.2";
        EXPECT_EQ(kept.FromString(line), result) << line;
        ASSERT_EQ(kept.Boot.size(), 1u) << line;
        EXPECT_EQ(kept.Boot[0]->Version, "1.2") << line;
    }
    BootConfig two;
    EXPECT_EQ(two.FromString("(((2.0)),((3.0)))"), 1);
    ASSERT_EQ(two.Boot.size(), 2u);
    EXPECT_EQ(two.Boot[0]->Version, "2.0");
    EXPECT_EQ(two.Boot[1]->Version, "3.0");

    // The record's own text: a type that is no member name and codes that split into nothing keep theirs;
    // a text of no items resets all but the type and the codes.
    BootData record;
    record.AppType = ApplicationType::Mini;
    record.NetVerificationCodes = {"1#a"};
    EXPECT_EQ(record.FromString("(9),(P),(p),(s),(b),(o),x,Bogus,yes,(),(so),(3)"), 12);
    EXPECT_EQ(record.Version, "9");
    EXPECT_EQ(record.AreaID, 0);
    EXPECT_EQ(record.AppType, ApplicationType::Mini);
    EXPECT_FALSE(record.ComplementMode);
    EXPECT_EQ(record.NetVerificationCodes, std::vector<std::string>{"1#a"});
    EXPECT_EQ(record.Channel, "3");
    record.AreaID = 5;
    record.ComplementMode = true;
    EXPECT_EQ(record.FromString("\r"), 0);
    EXPECT_EQ(record.Version, "");
    EXPECT_EQ(record.Channel, "");
    EXPECT_EQ(record.AreaID, 0);
    EXPECT_FALSE(record.ComplementMode);
    EXPECT_EQ(record.AppType, ApplicationType::Mini);
    EXPECT_EQ(record.NetVerificationCodes, std::vector<std::string>{"1#a"});

    // The keyed form without a count leaves the column; a record without its key stays absent.
    BootConfig keyed = two;
    keyed.FromBinaryEx(BinaryExData());
    EXPECT_EQ(keyed.Boot.size(), 2u);
    BinaryExData gap;
    gap.Set("Boot_len", Hex("02 00 00 00"));
    gap.Set("Boot_1", *ExOf(two).Find("Boot_1"));
    keyed.FromBinaryEx(gap);
    ASSERT_EQ(keyed.Boot.size(), 2u);
    EXPECT_EQ(keyed.Boot[0], nullptr);
    ASSERT_NE(keyed.Boot[1], nullptr);
    EXPECT_EQ(keyed.Boot[1]->Version, "3.0");
}

// ---- Version and override tables -------------------------------------------------------------------

TEST_F(LauncherTablesTest, VersionTablesRoundTrip)
{
    ClientVersion client;
    client.Product = "p";
    client.PacakgeName = "pkg";
    client.OemUrl = "http://a/s.xml;http://b/s.xml";
    client.AppUrl = "http://a/app";
    client.SoUrl = "http://a/so";
    client.ClientVersionUrl = "http://a/cv.xml";
    client.IsSubPackage = "1";
    client.AgentID = "#AgentID#";
    client.Param = "x";
    ExpectRoundTrips(client, false);
    EXPECT_EQ(ClientVersion().ToString(), ",,,,,,,,");

    SoVersion so;
    so.Version = "1.0.3";
    so.ID = "arm";
    so.Url = "http://a/arm";
    so.TestUrl = "http://t/arm";
    for (const char* name : {"libmain.so", "libil2cpp.so"})
    {
        auto file = std::make_shared<SoData>();
        file->Sign = "0123456789abcdef0123456789abcdef";
        file->Name = name;
        file->Size = 4096;
        so.data.push_back(file);
    }
    so.Name = "arm.zip";
    so.Size = 8192;
    so.Sign = "ffff";
    ExpectRoundTrips(so, true);

    // "()" as the file list keeps the earlier files; no Version attribute reads "0".
    SoVersion kept = so;
    kept.FromString("(2),(arm),(),(),(),(n),1,(s)");
    EXPECT_EQ(kept.data.size(), 2u);
    EXPECT_EQ(kept.Version, "2");
    EXPECT_EQ(FromXmlText<SoVersion>("<content ID=\"x86\"/>").Version, "0");

    // The entry's folder on the device is the update flow's: no form stores it.
    SoVersion placed = so;
    placed.savePath = "/data/so/";
    EXPECT_EQ(placed.ToString(), so.ToString());
    EXPECT_EQ(BinaryOf(placed), BinaryOf(so));
    EXPECT_EQ(XmlOf(placed), XmlOf(so));
    EXPECT_EQ(FromXmlText<SoVersion>(XmlOf(placed)).savePath, "");
}

TEST_F(LauncherTablesTest, OverridePairsInEveryForm)
{
    GameOvrConfig row = FromXmlText<GameOvrConfig>(
        "<group><Oeminfo Key=\"m_Timeout\" Value=\"30\"/><Oeminfo Key=\"m_BakList\" Value=\"a,b\"/></group>");
    ASSERT_EQ(row.Oeminfo.size(), 2u);
    EXPECT_EQ(row.Oeminfo[0].Key, "m_Timeout");
    EXPECT_EQ(row.Oeminfo[0].Value, "30");
    const Bytes binary = BinaryOf(row);
    EXPECT_EQ(Bytes(binary.begin(), binary.begin() + 18),
              Hex("02 00 00 00  01 0C 6D 5F 54 69 6D 65 6F 75 74 2C 33 30"));

    // A value holding a comma keeps its tail in every form.
    for (const GameOvrConfig& read : {FromBytes<GameOvrConfig>(binary), [&] {
             GameOvrConfig text;
             EXPECT_EQ(text.FromString(row.ToString()), 1);
             return text;
         }()})
    {
        ASSERT_EQ(read.Oeminfo.size(), 2u);
        EXPECT_EQ(read.Oeminfo[1].Value, "a,b");
    }
    GameOvrConfig keyed;
    keyed.FromBinaryEx(ExOf(row));
    EXPECT_EQ(keyed.ToString(), "((m_Timeout,30),(m_BakList,a,b))");

    // A pair text without a comma reads as an empty key and value; an absent key is written empty.
    GameOvrConfig odd;
    EXPECT_EQ(odd.FromString("((nocomma))"), 1);
    ASSERT_EQ(odd.Oeminfo.size(), 1u);
    EXPECT_EQ(odd.Oeminfo[0].Key, "");
    EXPECT_EQ(odd.Oeminfo[0].Value, "");
    const auto half = FromXmlText<GameOvrConfig>("<group><Oeminfo Value=\"v\"/></group>");
    EXPECT_EQ(half.Oeminfo[0].Key, "");
    EXPECT_EQ(half.ToString(), "((,v))");
    EXPECT_EQ(XmlOf(half), "<content><Oeminfo Key=\"\" Value=\"v\"/></content>");

    // The pool sits on its game-setting slot.
    const auto& pools = CorvaGame::GameSettingDataPoolsInfo::GetDataPools();
    EXPECT_NE(std::find(pools.begin(), pools.end(), &GameOvrConfigDataPool::Instance()), pools.end());
}

// The group rows: colour attribute texts, a short text line and the keyed form.
TEST_F(LauncherTablesTest, ServerGroupRowForms)
{
    const auto colours = FromXmlText<ServerList>(
        R"(<server_info GroupID="4" ExpandColor="1,0.5,0,1" FoldColor="1,0.5"><ServerInfo ServerName="a"/></server_info>)");
    EXPECT_EQ(std::vector<float>({colours.ExpandColor.r, colours.ExpandColor.g, colours.ExpandColor.b,
                                  colours.ExpandColor.a}),
              std::vector<float>({1.0f, 0.5f, 0.0f, 1.0f}));
    EXPECT_EQ(std::vector<float>(
                  {colours.FoldColor.r, colours.FoldColor.g, colours.FoldColor.b, colours.FoldColor.a}),
              std::vector<float>({1.0f, 0.5f, 0.0f, 0.0f}));

    ServerList keyed;
    keyed.FromBinaryEx(ExOf(colours));
    EXPECT_EQ(keyed.FoldColor.g, 0.5f);
    ASSERT_EQ(keyed.ServerInfo.size(), 1u);
    EXPECT_EQ(keyed.ServerInfo[0]->ServerName, "a");

    ServerList line = colours;
    EXPECT_EQ(line.FromString("7,(Seven),True"), 6);
    EXPECT_EQ(line.GroupID, 7);
    EXPECT_EQ(line.GroupName, "Seven");
    EXPECT_TRUE(line.Expand);
    EXPECT_EQ(line.ExpandColor.g, 0.5f);
    EXPECT_EQ(line.ServerInfo.size(), 1u);
    EXPECT_EQ(line.FromString("\r"), 0);
    EXPECT_EQ(line.GroupID, 0);
    EXPECT_EQ(line.GroupName, "");
    EXPECT_FALSE(line.Expand);
    EXPECT_EQ(line.ExpandColor.r, 1.0f);
    EXPECT_EQ(line.ServerInfo.size(), 1u);
}

// ---- The operator's server-list document ------------------------------------------------------------

constexpr const char* kDocument = R"(<?xml version="1.0" encoding="GB2312"?>
<root>
  <autopatch><ver>3</ver></autopatch>
  <config><miniclient></miniclient><agentid>12</agentid><loglevel>2</loglevel></config>
  <groups>
    <group id="1" expand="True" fcolor="#ff0000" hcolor="ff000080">North</group>
    <group id="02" expand="false" fcolor="00ff00" hcolor="0000ff">Zero</group>
    <group id="3" expand="TRUE" fcolor="ffffff" hcolor="ffffff">First three</group>
    <group id="3" expand="False" fcolor="000000" hcolor="000000">Second three</group>
  </groups>
  <ips>
    <ip id="a">10.0.0.1:9000;10.0.0.2:9001</ip>
    <ip id="b">10.0.0.3:9100;#10.0.0.4:9101</ip>
    <ip id="c">10.0.0.5</ip>
  </ips>
  <serverlistv2>
    <server id="101" groupid="1" ip="a" clientname="One" flag="new" clientverno="0">text</server>
    <server id="102" groupid="1" ip="b" clientname="Two" clientverno="00"/>
    <server id="103" groupid="1" ip="c" clientname="No address"/>
    <server id="104" groupid="1" ip="a" clientname="Empty version" clientverno=""/>
    <server id="201" groupid="02" ip="a" clientname="Zero"/>
    <server id="301" groupid="3" ip="a" clientname="Three"/>
  </serverlistv2>
  <serverlistfortest>
    <officialupinfo>info</officialupinfo>
    <server id="901" groupid="1" ip="b" clientname="Test"/>
  </serverlistfortest>
</root>)";

// A server as "name ip:port area test flag".
std::vector<std::string> ServersOf(int32_t group)
{
    std::vector<std::string> servers;
    const auto row = ServerListDataPool::Instance().Get(group);
    if (!row)
        return {"no group"};
    for (const auto& server : row->ServerInfo)
        servers.push_back(server->ServerName + " " + server->ServerIP + ":" + std::to_string(server->ServerPort) +
                          " " + std::to_string(server->AreaID) + (server->TestMode ? " test" : "") +
                          (server->Flag.empty() ? "" : " " + server->Flag) +
                          (server->GroupID == group ? "" : " wrong group"));
    return servers;
}

TEST_F(LauncherTablesTest, OperatorDocumentRebuildsTheServerList)
{
    OEMServerListDataPool& pool = OEMServerListDataPool::Instance();
    EXPECT_EQ(pool.FromDocument(kDocument), CorvaFramework::LoadResult::Success());
    ASSERT_NE(pool.Oem(), nullptr);
    const auto oem = pool.Oem();
    using Key = OEMServerList::BaseKey;
    ASSERT_NE(oem->Value(Key::config_miniclient), nullptr);
    EXPECT_EQ(*oem->Value(Key::config_miniclient), "");
    EXPECT_EQ(oem->Value(Key::config_miniclient2), nullptr);
    EXPECT_EQ(*oem->Value(Key::autopatch_ver), "3");
    EXPECT_EQ(*oem->Value(Key::config_agentid), "12");
    EXPECT_EQ(oem->ServerListTestOfficialUpdateInfo, "info");
    ASSERT_EQ(oem->IPData.size(), 3u);
    EXPECT_EQ(oem->IPData[0].ip_ports.size(), 2u);
    EXPECT_EQ(oem->IPData[1].ip_ports.size(), 1u); // the piece behind "#" is a comment
    EXPECT_TRUE(oem->IPData[2].ip_ports.empty());
    EXPECT_EQ(oem->ServerListData.at("1").front().text, "text");
    // The groups' server lists come in the order the document first names each group, not by their text.
    std::vector<std::string> groups;
    for (const auto& [group, servers] : oem->ServerListData)
        groups.push_back(group + "x" + std::to_string(servers.size()));
    EXPECT_EQ(groups, (std::vector<std::string>{"1x4", "02x1", "3x1"}));
    EXPECT_EQ(oem->ServerListData.find("4"), oem->ServerListData.end());
    EXPECT_THROW((void)oem->ServerListData.at("4"), std::out_of_range);
    EXPECT_TRUE(m_log.Contains("Gen serverlist."));

    ServerListDataPool& list = ServerListDataPool::Instance();
    EXPECT_EQ(list.Count(), 3);
    const auto north = list.Get(1);
    ASSERT_NE(north, nullptr);
    EXPECT_EQ(north->GroupName, "North");
    EXPECT_TRUE(north->Expand);
    EXPECT_EQ(north->FoldColor.r, 1.0f);
    EXPECT_EQ(north->FoldColor.g, 0.0f);
    EXPECT_EQ(north->FoldColor.a, 1.0f);
    EXPECT_FLOAT_EQ(north->ExpandColor.a, 128.0f / 255.0f);
    EXPECT_EQ(ServersOf(1), (std::vector<std::string>{"One 10.0.0.1:9000 101 new", "Two 10.0.0.3:9100 102 test",
                                                       "Empty version 10.0.0.1:9000 104 test"}));
    // "02" finds its servers but keeps none: their group text is not the parsed id's.
    EXPECT_FALSE(list.Get(2)->Expand);
    EXPECT_TRUE(ServersOf(2).empty());
    // The first of two groups with one id stays.
    EXPECT_EQ(list.Get(3)->GroupName, "First three");
    EXPECT_EQ(ServersOf(3), (std::vector<std::string>{"Three 10.0.0.1:9000 301"}));

    // The network's alternative addresses come from the document's address book.
    const auto book = CorvaFramework::NetHooks::Current().OEMServerIPData();
    ASSERT_TRUE(book);
    ASSERT_EQ(book->size(), 3u);
    EXPECT_EQ((*book)[0].id, "a");
    EXPECT_EQ((*book)[0].ip_ports[1], (std::pair<std::string, std::string>("10.0.0.2", "9001")));
}

TEST_F(LauncherTablesTest, DownloadedBytesAreGb2312)
{
    std::string document = kDocument;
    document.replace(document.find(">North<"), 7, ">\xC4\xCF<"); // 南 in GB2312
    OEMServerListDataPool& pool = OEMServerListDataPool::Instance();
    EXPECT_EQ(
        pool.FromDocumentBytes(std::span(reinterpret_cast<const uint8_t*>(document.data()), document.size())),
        CorvaFramework::LoadResult::Success());
    EXPECT_EQ(ServerListDataPool::Instance().Get(1)->GroupName, "\xE5\x8D\x97"); // in UTF-8
    const std::vector<uint8_t> large(OEMServerListDataPool::kMaxDocumentBytes + 1, ' ');
    const CorvaFramework::LoadResult tooLarge = pool.FromDocumentBytes(large);
    EXPECT_EQ(tooLarge.Kind(), CorvaFramework::LoadKind::TooLarge) << tooLarge;
    EXPECT_NE(tooLarge.Text().value_or(""), "") << tooLarge;
    EXPECT_TRUE(pool.Invalid());
}

TEST_F(LauncherTablesTest, TestServersOnlyInDebugMode)
{
    CorvaFramework::DebugMode::Set(true);
    EXPECT_EQ(OEMServerListDataPool::Instance().FromDocument(kDocument),
              CorvaFramework::LoadResult::Success());
    const auto servers = ServersOf(1);
    ASSERT_EQ(servers.size(), 4u);
    EXPECT_EQ(servers.back(), "Test 10.0.0.3:9100 901");
    EXPECT_TRUE(OEMServerListDataPool::Instance().Oem()->ServerListData.at("1").back().istest);
}

// A server of a group without "ip" ends the read like the other fields that do not read: the document
// is refused and the server list keeps the groups added before it.
TEST_F(LauncherTablesTest, AServerWithoutIpEndsTheRead)
{
    std::string document = kDocument;
    document.insert(document.find("<server id=\"301\""), "<server id=\"302\" groupid=\"3\" clientname=\"No ip\"/>");
    OEMServerListDataPool& pool = OEMServerListDataPool::Instance();
    const CorvaFramework::LoadResult result = pool.FromDocument(document);
    EXPECT_EQ(result.Kind(), CorvaFramework::LoadKind::DamagedRow) << result;
    EXPECT_NE(result.Text().value_or("").find("a server's ip is missing"), std::string::npos) << result;
    EXPECT_TRUE(pool.Invalid());
    EXPECT_EQ(pool.Oem(), nullptr);
    EXPECT_TRUE(m_log.Contains("Gen serverlist."));
    ServerListDataPool& list = ServerListDataPool::Instance();
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(ServersOf(1).size(), 3u);
    EXPECT_FALSE(list.Has(3));
    // A server without "ip" in a group the document does not list takes no part in the rebuild.
    std::string elsewhere = kDocument;
    elsewhere.insert(elsewhere.find("<server id=\"301\""), "<server id=\"401\" groupid=\"4\"/>");
    EXPECT_EQ(pool.FromDocument(elsewhere), CorvaFramework::LoadResult::Success());
    EXPECT_EQ(list.Count(), 3);
}

TEST_F(LauncherTablesTest, IncompleteDocumentsLeaveTheServerListAlone)
{
    auto kept = std::make_shared<ServerList>();
    kept->GroupID = 77;
    ServerListDataPool::Instance().Add(77, kept);
    OEMServerListDataPool& pool = OEMServerListDataPool::Instance();

    // Another root name gives no row.
    EXPECT_EQ(pool.FromDocument("<top><config><agentid>1</agentid></config></top>"),
              CorvaFramework::LoadResult::Success());
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_TRUE(pool.Invalid());
    // Without an address book the row is there but Invalid.
    std::string noIps = kDocument;
    noIps.erase(noIps.find("<ips>"), noIps.find("</ips>") + 6 - noIps.find("<ips>"));
    EXPECT_EQ(pool.FromDocument(noIps), CorvaFramework::LoadResult::Success());
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_EQ(pool.Oem(), nullptr);
    EXPECT_FALSE(m_log.Contains("Gen serverlist."));
    EXPECT_EQ(ServerListDataPool::Instance().Count(), 1);
    EXPECT_EQ(ServerListDataPool::Instance().Get(77), kept);
}

std::string Nested(size_t depth)
{
    std::string xml = "<root>";
    for (size_t i = 0; i < depth; ++i)
        xml += "<config>";
    for (size_t i = 0; i < depth; ++i)
        xml += "</config>";
    return xml + "</root>";
}

std::string ManyServers(size_t count)
{
    std::string xml = "<root><config><agentid>1</agentid></config><groups><group id=\"1\"/></groups>"
                      "<ips><ip id=\"a\">h:1</ip></ips><serverlistv2>";
    for (size_t i = 0; i < count; ++i)
        xml += "<server groupid=\"1\"/>";
    return xml + "</serverlistv2></root>";
}

TEST_F(LauncherTablesTest, HostileDocumentsAreRefusedAndLogged)
{
    struct Case
    {
        const char* name;
        std::string document;
        bool emptiesTheList; // the rebuild had begun
        CorvaFramework::LoadKind kind;
    };
    std::string badGroup = kDocument;
    badGroup.replace(badGroup.find("id=\"3\""), 6, "id=\"x\"");
    std::string noGroupId = kDocument;
    noGroupId.replace(noGroupId.find("groupid=\"02\""), 12, "");
    std::string badColour = kDocument;
    badColour.replace(badColour.find("fcolor=\"ffffff\""), 15, "fcolor=\"zzzzzz\"");
    using CorvaFramework::LoadKind;
    const Case cases[] = {
        {"too large", std::string(OEMServerListDataPool::kMaxDocumentBytes + 1, ' '), false,
         LoadKind::TooLarge},
        {"too deep", Nested(OEMServerList::kMaxDepth + 1), false, LoadKind::DamagedRow},
        {"too many servers", ManyServers(OEMServerList::kMaxServers + 1), false, LoadKind::DamagedRow},
        {"a server without group", noGroupId, false, LoadKind::DamagedRow},
        {"not well-formed", "<root><config>", false, LoadKind::DamagedHeader},
        {"a colour that is no hex", badColour, true, LoadKind::DamagedRow},
        // last: the groups before it stay
        {"a group id that is no number", badGroup, true, LoadKind::DamagedRow},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The refusal line is bounded per call site; each case starts afresh.
        CorvaFramework::ReceivedValueLine::ForgetAll();
        m_log.Clear();
        ServerListDataPool::Instance().Clear();
        ServerListDataPool::Instance().Add(77, std::make_shared<ServerList>());
        OEMServerListDataPool& pool = OEMServerListDataPool::Instance();
        const auto result = pool.FromDocument(c.document);
        ASSERT_TRUE(result.Text().has_value()) << result;
        EXPECT_FALSE(result.Text()->empty()) << result;
        EXPECT_EQ(result.Kind(), c.kind) << result;
        EXPECT_FALSE(m_log.Errors().empty());
        // The refused document is quoted escaped: no line of it stands on its own.
        for (const std::string& line : m_log.Errors())
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_TRUE(pool.Invalid());
        EXPECT_EQ(pool.Oem(), nullptr);
        EXPECT_EQ(ServerListDataPool::Instance().Has(77), !c.emptiesTheList);
    }
    // The groups before the bad one were added.
    EXPECT_TRUE(ServerListDataPool::Instance().Has(1));
    // The deepest document allowed reads.
    EXPECT_EQ(OEMServerListDataPool::Instance().FromDocument(Nested(OEMServerList::kMaxDepth - 1)),
              CorvaFramework::LoadResult::Success());
}

TEST_F(LauncherTablesTest, DocumentTypesDefineNothing)
{
    const std::string document = R"(<!DOCTYPE root [<!ENTITY x "boom">]>
<root><config><agentid>&x;</agentid></config></root>)";
    OEMServerListDataPool& pool = OEMServerListDataPool::Instance();
    EXPECT_EQ(pool.FromDocument(document), CorvaFramework::LoadResult::Success());
    ASSERT_EQ(pool.Count(), 1);
    const std::string* agent = pool.Get(0)->Value(OEMServerList::BaseKey::config_agentid);
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->find("boom"), std::string::npos);
}

// ---- Start-up -------------------------------------------------------------------------------------

TEST_F(LauncherTablesTest, StartUpLoadsTheContentTablesWithTheirCounts)
{
    EXPECT_GE(CorvaTables::LoadStartUpTables(std::string(CORVA_SOURCE_DIR) + "/content"), 8);
    for (const char* line : {"Table BootConfigDataPool: 1 rows", "Table ServerListDataPool: 1 rows",
                             "Table GameGlobalConfigDataPool: 6 rows", "Table FrameworkLangDataPool: 2 rows",
                             "Table ClientVersionDataPool: 1 rows"})
        EXPECT_TRUE(m_log.Contains(line)) << line;
    EXPECT_TRUE(m_log.Errors().empty());
    EXPECT_EQ(BootConfigDataPool::Instance().GetClientVersion(), "2026.12.30.2");
    EXPECT_EQ(ServersOf(1).size(), 2u);
}

} // namespace
