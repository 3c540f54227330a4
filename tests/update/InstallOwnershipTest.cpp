// One owner for each installed path: rows of the client and area lists that would write the same path
// (twin packages, a package over a plain row, two plain rows, two area packages into one folder) and
// packages that cannot be unpacked whole (a repeated or reserved member) are refused once with one line,
// and the next start fetches nothing; a package whose install record is missing is fetched and recorded
// once. Real update passes of the orchestrator over HTTPS on the loopback peer, real files on disk.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/update/UpdateTestSupport.h"
#include "update/flow/UnpackedMemberRecord.h"
#include "update/flow/UpdateClientDownloader.h"
#include "update/flow/UpdateManager.h"
#include "update/pools/VerFileListDataPool.h"

namespace
{

using namespace UpdateTest;
using CorvaGame::UnpackedMemberRecord;
using CorvaGame::UpdateManager;

using Entries = std::vector<std::pair<std::string, std::string>>;

class InstallOwnershipTest : public DownloaderTest
{
protected:
    void SetUp() override
    {
        DownloaderTest::SetUp();
        // A package whose day part consults the saved list.
        BootConfigDataPool::Instance().GetBoot(-1, true)->Version = "1.0.300.0";
    }

    // A fresh site and install for one case: the client list under "<site>/mirror", the area list of
    // area `area` under "<site>/area"; no saved list, no record, no archive values.
    void NewSite(const std::string& site, int64_t area)
    {
        m_Site = site;
        m_Area = area;
        m_Client = site + "/mirror/1206864263.png";
        m_ClientRows.clear();
        m_AreaRows.clear();
        host->archive.clear();
        fs::remove(VerFileListDataPool::Instance().GetSavePath());
        fs::remove(UnpackedMemberRecord::Path());
        fs::remove_all(Data() / "archives");
        OEMServerListDataPool::Instance().Clear();
        SetOem(site + "/mirror", site + "/area");
        BootConfigDataPool::Instance().GetBoot(-1, true)->AreaID = static_cast<int32_t>(area);
        // Each case's lines come at once: the refusal's call site is bounded per second.
        Advance(1500);
    }
    void ClientFile(const std::string& path, const std::string& text)
    {
        served.Put(m_Site + "/mirror/" + path, Bytes(text));
        ClientRow(fs::path(path).filename().string(), path, text);
    }
    // A plain row of the client list, nothing served for it.
    void ClientRow(const std::string& name, const std::string& path, const std::string& text)
    {
        const auto bytes = Bytes(text);
        m_ClientRows +=
            name + "," + Md5(bytes) + "," + std::to_string(bytes.size()) + ",0,0," + path + ",19,False\n";
        PublishClient();
    }
    void ClientPackage(const std::string& path, const Entries& entries)
    {
        const auto bytes = Zip(entries);
        served.Put(m_Site + "/mirror/" + path, bytes);
        m_ClientRows += fs::path(path).filename().string() + "," + Md5(bytes) + "," +
                        std::to_string(bytes.size()) + ",0,0," + path + ",0,False\n";
        PublishClient();
    }
    void AreaPackage(const std::string& name, const Entries& entries)
    {
        const auto bytes = Zip(entries);
        served.Put(m_Site + "/area/" + std::to_string(m_Area) + name, bytes);
        m_AreaRows += name + "," + std::to_string(bytes.size()) + "," + Md5(bytes) + "\n";
        served.Put(m_Site + "/area/" + std::to_string(m_Area) + "/filelist.txt",
                   Bytes(m_AreaRows + "end,0,0\nchecked\n"));
    }
    void PublishClient() { served.Put(m_Client, Bytes("2026.12.30.1#20261230000000#0#\n" + m_ClientRows)); }
    // The server's next lists start empty: what is added next replaces what the lists named (the files
    // served stay, the install and its record too).
    void NextLists()
    {
        m_ClientRows.clear();
        m_AreaRows.clear();
    }

    // One pass as after a restart: a new orchestrator and no list in memory; disk and archive stay.
    bool Pass()
    {
        UpdateManager::ResetInstanceForTests();
        VerFileListDataPool::Instance().Data = std::make_shared<VerFileList>();
        int ends = 0;
        UpdateManager::Instance().Start([&] { ++ends; });
        // A box held for the player ends the wait at once: no case here expects one.
        const size_t boxes = host->boxes.size();
        DriveUntil([&] { return ends > 0 || host->boxes.size() > boxes; });
        EXPECT_EQ(host->boxes.size(), boxes) << host->boxes.back();
        return ends > 0;
    }
    // Requests for the case's files, the lists left out.
    size_t Fetched()
    {
        size_t count = 0;
        for (const std::string& line : served.Peer().RequestLog())
        {
            const bool list = line.find("1206864263.png") != std::string::npos ||
                              line.find("-236235311.png") != std::string::npos ||
                              line.find("filelist.txt") != std::string::npos;
            count += !list && line.find("/" + m_Site + "/") != std::string::npos ? 1 : 0;
        }
        return count;
    }
    size_t FetchedOf(const std::string& path) { return DownloadTest::CountRequests(served.Peer(), path); }
    size_t Lines(const std::string& text) const
    {
        size_t count = 0;
        for (const std::string& line : logs.Texts())
        {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    std::string m_Site;
    int64_t m_Area = 0;
    std::string m_Client;
    std::string m_ClientRows;
    std::string m_AreaRows;
};

TEST_F(InstallOwnershipTest, ARowThatWouldShareAnInstalledPathIsRefusedOnceAndTheNextStartFetchesNothing)
{
    struct Case
    {
        const char* what;
        std::function<void()> publish;
        // The part of the refusal's line that tells why.
        std::string why;
        std::function<void()> expectInstalled;
    };
    const auto text = [this](const fs::path& path) { return fs::exists(path) ? ReadText(path) : "(none)"; };
    const std::vector<Case> cases{
        {"twin packages",
         [&]
         {
             ClientPackage("twin/a.zip", {{"twin/x.txt", "from a"}, {"twin/a.txt", "only a"}});
             ClientPackage("twin/b.zip", {{"twin/x.txt", "from b"}, {"twin/b.txt", "only b"}});
         },
         "already",
         [&]
         {
             // The package unpacked first owns the path; the other installed nothing.
             const bool a = fs::exists(Data() / "twin" / "a.txt");
             EXPECT_NE(a, fs::exists(Data() / "twin" / "b.txt"));
             EXPECT_EQ(text(Data() / "twin" / "x.txt"), a ? "from a" : "from b");
         }},
        {"a package over a plain row",
         [&]
         {
             ClientPackage("over/p.zip", {{"over/y.txt", "packed y"}, {"over/x.txt", "packed x"}});
             ClientFile("over/x.txt", "plain x");
         },
         "is a listed file of its own",
         [&]
         {
             EXPECT_EQ(text(Data() / "over" / "x.txt"), "plain x");
             EXPECT_FALSE(fs::exists(Data() / "over" / "y.txt"));
         }},
        {"two plain rows of one path",
         [&]
         {
             // One address serves both: whichever digest did not match would fail at every start.
             ClientFile("plain/x.txt", "first");
             ClientRow("y.txt", "plain//x.txt", "second");
         },
         "an earlier row of the list claims it",
         [&] { EXPECT_EQ(text(Data() / "plain" / "x.txt"), "first"); }},
        {"two area packages into one folder",
         [&]
         {
             AreaPackage("/one/data.zip", {{"m.txt", "from one"}});
             AreaPackage("/two/data.zip", {{"m.txt", "from two"}, {"n.txt", "only two"}});
         },
         "an earlier package unpacks into its folder",
         [&]
         {
             EXPECT_EQ(text(Data() / "extra" / std::to_string(m_Area) / "data" / "m.txt"), "from one");
             EXPECT_FALSE(fs::exists(Data() / "extra" / std::to_string(m_Area) / "data" / "n.txt"));
             EXPECT_EQ(FetchedOf("/two/data.zip"), 0u);
         }},
        {"a package with a repeated member",
         [&] {
             ClientPackage("rep/p.zip", {{"rep/x.txt", "first"}, {"rep/y.txt", "y"}, {"rep/x.txt", "again"}});
         },
         "twice",
         [&]
         {
             EXPECT_FALSE(fs::exists(Data() / "rep" / "x.txt"));
             EXPECT_FALSE(fs::exists(Data() / "rep" / "y.txt"));
         }},
        {"an area package with a repeated member",
         [&] {
             AreaPackage("/rep.zip", {{"x.txt", "first"}, {"./x.txt", "again"}});
         },
         "twice",
         [&] { EXPECT_FALSE(fs::exists(Data() / "extra" / std::to_string(m_Area) / "rep" / "x.txt")); }},
        {"a package with a file that is also a folder",
         [&] {
             ClientPackage("both/p.zip", {{"both/x", "file"}, {"both/x/y.txt", "below"}});
         },
         "is both a file and a folder", [&] { EXPECT_FALSE(fs::exists(Data() / "both")); }},
        {"a package with a reserved member",
         [&] {
             ClientPackage("res/p.zip", {{"res/ok.txt", "ok"}, {"deployment.settings", "net.tls = false"}});
         },
         "names the client's own state", [&] { EXPECT_FALSE(fs::exists(Data() / "res" / "ok.txt")); }},
    };
    int64_t area = 301;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        NewSite("s" + std::to_string(area), area);
        ++area;
        c.publish();
        logs.Clear();
        ASSERT_TRUE(Pass());
        EXPECT_EQ(Lines(" is refused"), 1u);
        EXPECT_EQ(Lines(c.why), 1u) << c.why;
        // Refused for good: no retry is offered, and the pass goes on to its end.
        EXPECT_TRUE(host->boxes.empty());
        EXPECT_TRUE(logs.Contains("Update end"));
        c.expectInstalled();

        const size_t fetched = Fetched();
        logs.Clear();
        ASSERT_TRUE(Pass());
        EXPECT_EQ(Fetched(), fetched) << "fetched again at the next start";
        EXPECT_EQ(Lines(" is refused"), 0u);
        EXPECT_FALSE(logs.Contains("is damaged"));
        c.expectInstalled();
    }
}

// A package the lists no longer name owns nothing: one moved or renamed on the server takes over what it
// unpacked, and a package refused for its paths is judged anew once the package that held them is gone.
TEST_F(InstallOwnershipTest, APackageTheListsNoLongerNameOwnsNothing)
{
    struct Case
    {
        const char* what;
        std::function<void()> first;
        std::function<void()> next;
        std::function<void()> expectInstalled;
    };
    const auto text = [this](const fs::path& path) { return fs::exists(path) ? ReadText(path) : "(none)"; };
    std::string loser;
    const std::vector<Case> cases{
        {"a client package moved to another path",
         [&] {
             ClientPackage("old/p.zip", {{"mv/x.txt", "one"}});
         },
         [&] {
             ClientPackage("new/p.zip", {{"mv/x.txt", "two"}, {"mv/y.txt", "two"}});
         },
         [&]
         {
             EXPECT_EQ(text(Data() / "mv" / "x.txt"), "two");
             EXPECT_EQ(text(Data() / "mv" / "y.txt"), "two");
         }},
        {"the winner of twin packages dropped",
         [&]
         {
             ClientPackage("twin/a.zip", {{"twin/x.txt", "from a"}});
             ClientPackage("twin/b.zip", {{"twin/x.txt", "from b"}});
         },
         [&]
         {
             // Whichever was refused stays listed, alone.
             loser = text(Data() / "twin" / "x.txt") == "from a" ? "b" : "a";
             ClientPackage("twin/" + loser + ".zip", {{"twin/x.txt", "from " + loser}});
         },
         [&]
         {
             // The loser of the first pass now holds the path.
             EXPECT_EQ(text(Data() / "twin" / "x.txt"), "from " + loser);
             EXPECT_TRUE(logs.Contains("reopens 1 refused ones"));
         }},
        {"an area package renamed into the same folder",
         [&] {
             AreaPackage("/one/data.zip", {{"m.txt", "one"}});
         },
         [&] {
             AreaPackage("/two/data.zip", {{"m.txt", "two"}});
         },
         [&] { EXPECT_EQ(text(Data() / "extra" / std::to_string(m_Area) / "data" / "m.txt"), "two"); }},
    };
    int64_t area = 401;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        NewSite("m" + std::to_string(area), area);
        ++area;
        c.first();
        ASSERT_TRUE(Pass());
        const std::string before = ReadText(UnpackedMemberRecord::Path());

        NextLists();
        c.next();
        logs.Clear();
        ASSERT_TRUE(Pass());
        EXPECT_EQ(Lines(" is refused"), 0u);
        EXPECT_TRUE(host->boxes.empty());
        c.expectInstalled();
        EXPECT_NE(ReadText(UnpackedMemberRecord::Path()), before);

        const size_t fetched = Fetched();
        logs.Clear();
        ASSERT_TRUE(Pass());
        EXPECT_EQ(Fetched(), fetched) << "fetched again at the next start";
        EXPECT_FALSE(logs.Contains("is damaged"));
        EXPECT_FALSE(logs.Contains("has no record"));
    }
}

// A member moved out of a package (new digest, without it) into a new package is installed from the new
// one in either list order: the old package's record at its old digest owns nothing once its list gives
// another, and a record line that names the path under another package while its file does not lie there
// owns nothing either. The next start fetches nothing.
TEST_F(InstallOwnershipTest, AMemberMovedToANewPackageIsInstalledFromItInEitherListOrder)
{
    struct Case
    {
        const char* what;
        // The second lists: the new package first, else the old one first.
        bool newFirst;
        // A line planted in the record before the second pass (the old package keeps its digest).
        std::string planted;
    };
    const std::vector<Case> cases{
        {"the old package listed first", false, ""},
        {"the new package listed first", true, ""},
        {"a planted line under the old package", true, "client|extras.zip"},
        {"a planted line under a package of another area", false, "area/999|x.zip"},
    };
    int64_t area = 601;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        NewSite("x" + std::to_string(area), area);
        ++area;
        const bool planted = !c.planted.empty();
        if (planted)
        {
            ClientPackage("extras.zip", {{"extras/a.txt", "a"}});
        }
        else
        {
            ClientPackage("extras.zip", {{"extras/readme.txt", "old readme"}, {"extras/a.txt", "a"}});
        }
        ASSERT_TRUE(Pass());
        if (planted)
        {
            WriteText(UnpackedMemberRecord::Path(), ReadText(UnpackedMemberRecord::Path()) + "M\t" +
                                                        c.planted + "\t10\t" + Md5(Bytes("old readme")) +
                                                        "\textras/readme.txt\n");
        }
        const auto moved = [&] { ClientPackage("extras2.zip", {{"extras/readme.txt", "new readme"}}); };
        NextLists();
        if (c.newFirst)
        {
            moved();
        }
        ClientPackage("extras.zip", {{"extras/a.txt", planted ? "a" : "a2"}});
        if (!c.newFirst)
        {
            moved();
        }
        logs.Clear();
        ASSERT_TRUE(Pass());
        EXPECT_EQ(Lines(" is refused"), 0u);
        EXPECT_EQ(ReadText(Data() / "extras" / "readme.txt"), "new readme");
        EXPECT_EQ(ReadText(Data() / "extras" / "a.txt"), planted ? "a" : "a2");
        EXPECT_EQ(FetchedOf("/" + m_Site + "/mirror/extras2.zip"), 1u);
        const std::string record = ReadText(UnpackedMemberRecord::Path());
        EXPECT_NE(record.find("M\tclient|extras2.zip\t10\t" + Md5(Bytes("new readme")) + "\textras/readme.txt"),
                  std::string::npos)
            << record;

        // The record tells the new package's damage from now on; the next start fetches nothing.
        const size_t fetched = Fetched();
        logs.Clear();
        ASSERT_TRUE(Pass());
        EXPECT_EQ(Fetched(), fetched) << "fetched again at the next start";
        WriteText(Data() / "extras" / "readme.txt", "damaged");
        logs.Clear();
        ASSERT_TRUE(Pass());
        EXPECT_EQ(FetchedOf("/" + m_Site + "/mirror/extras2.zip"), 2u);
        EXPECT_EQ(ReadText(Data() / "extras" / "readme.txt"), "new readme");
    }
}

// A refused package is judged again once another package's new record frees the path it was refused for.
TEST_F(InstallOwnershipTest, ARefusedPackageIsJudgedAgainWhenAnotherPackageFreesItsPath)
{
    NewSite("f701", 701);
    ClientPackage("twin/a.zip", {{"twin/x.txt", "from a"}});
    ClientPackage("twin/b.zip", {{"twin/x.txt", "from b"}});
    ASSERT_TRUE(Pass());
    const std::string winner = ReadText(Data() / "twin" / "x.txt") == "from a" ? "a" : "b";
    const std::string loser = winner == "a" ? "b" : "a";
    ASSERT_EQ(FetchedOf("/" + m_Site + "/mirror/twin/" + loser + ".zip"), 1u);

    // The winner's new digest no longer holds the path; the loser is listed as it was, still refused.
    NextLists();
    ClientPackage("twin/" + winner + ".zip", {{"twin/y.txt", "moved"}});
    ClientPackage("twin/" + loser + ".zip", {{"twin/x.txt", "from " + loser}});
    logs.Clear();
    ASSERT_TRUE(Pass());
    EXPECT_EQ(FetchedOf("/" + m_Site + "/mirror/twin/" + loser + ".zip"), 1u);
    EXPECT_EQ(Lines(" is refused"), 0u);

    // The next start judges it again and installs it; the one after fetches nothing.
    logs.Clear();
    ASSERT_TRUE(Pass());
    EXPECT_EQ(FetchedOf("/" + m_Site + "/mirror/twin/" + loser + ".zip"), 2u);
    EXPECT_EQ(Lines(" is refused"), 0u);
    EXPECT_EQ(ReadText(Data() / "twin" / "x.txt"), "from " + loser);
    const size_t fetched = Fetched();
    ASSERT_TRUE(Pass());
    EXPECT_EQ(Fetched(), fetched);
}

// A package whose record is missing, unreadable or from an older install is fetched and recorded once,
// with its one line; the start after fetches nothing.
TEST_F(InstallOwnershipTest, APackageWithoutARecordIsFetchedAndRecordedOnce)
{
    struct Case
    {
        const char* what;
        std::function<void()> lose;
    };
    const std::vector<Case> cases{
        {"the record deleted", [] { fs::remove(UnpackedMemberRecord::Path()); }},
        {"the record unreadable",
         [] { WriteText(UnpackedMemberRecord::Path(), std::string("\x01\x02\xff\n", 4)); }},
        {"the record of an older install",
         [this]
         {
             // One line a member: the folder and the file name as key, size, digest and path.
             WriteText(UnpackedMemberRecord::Path(),
                       ".|pk.zip\t5\t" + Md5(Bytes("kept!")) + "\tkeep/k.txt\n" + "extra/" +
                           std::to_string(m_Area) + "/ar|ar.zip\t4\t" + Md5(Bytes("area")) + "\textra/" +
                           std::to_string(m_Area) + "/ar/r.txt\n");
         }},
    };
    int64_t area = 501;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        NewSite("r" + std::to_string(area), area);
        ++area;
        ClientPackage("pk.zip", {{"keep/k.txt", "kept!"}});
        AreaPackage("/ar.zip", {{"r.txt", "area"}});
        ASSERT_TRUE(Pass());
        ASSERT_EQ(ReadText(Data() / "keep" / "k.txt"), "kept!");
        const std::string client = "/" + m_Site + "/mirror/pk.zip";
        const std::string areaPackage = "/" + m_Site + "/area/" + std::to_string(m_Area) + "/ar.zip";
        const size_t clientBefore = FetchedOf(client);
        const size_t areaBefore = FetchedOf(areaPackage);

        c.lose();
        logs.Clear();
        ASSERT_TRUE(Pass());
        EXPECT_EQ(FetchedOf(client), clientBefore + 1);
        EXPECT_EQ(FetchedOf(areaPackage), areaBefore + 1);
        EXPECT_EQ(Lines("has no record of the files it unpacked"), 2u);
        EXPECT_EQ(ReadText(Data() / "keep" / "k.txt"), "kept!");
        EXPECT_TRUE(host->boxes.empty());

        logs.Clear();
        ASSERT_TRUE(Pass());
        EXPECT_EQ(FetchedOf(client), clientBefore + 1);
        EXPECT_EQ(FetchedOf(areaPackage), areaBefore + 1);
        EXPECT_FALSE(logs.Contains("has no record"));
    }
}

} // namespace
