// Loading a map's two files: from the device, and through the download path against the HTTP peer, with
// the digest check, the retry question (one at a time for the two files), the malformed local file that
// is removed and reported, and the deliveries of an earlier load that are dropped.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

#include "framework/base/ClassState.h"
#include "framework/config/FrameworkConfig.h"
#include "framework/download/DownloadModule.h"
#include "framework/gui/BaseSystemMessageBox.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/MainThreadHandOver.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/GameMessageIds.h"
#include "framework/utility/FileUtility.h"
#include "game/world/scene/SceneData.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/PollUntil.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/fixtures/httppeer/HttpPeer.h"
#include "tests/framework/download/DownloadTestSupport.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/game/world/SceneFileBuilder.h"

#include <gtest/gtest.h>

namespace
{

namespace fs = std::filesystem;
using CorvaFramework::DownloadModule;
using CorvaFramework::FrameworkConfig;
using CorvaFramework::PathType;
using CorvaGame::SceneData;
using CorvaTest::SceneFileBuilder;

// The number is the name hash: (97 * 31 + 98) * 31 + 99 = 96354 for "abc". "abd" gives 96355, the
// second map of the last test.
constexpr const char* kMap = "abc"; // files 96354.map and 96354.logic
constexpr const char* kMapFile = "96354.map";
constexpr const char* kLogicFile = "96354.logic";

// Version 2 with three zero counts at the end, so no guild record follows. The size is 23 bytes
// plus the name, for names under 128 bytes, whose length takes a single byte.
std::vector<uint8_t> MapBytes(const std::string& name)
{
    return SceneFileBuilder().UInt16(2).String(name).Float(0.16f).Float(4.0f).Int32(0).Int32(0).Int32(0).Bytes();
}

// Both tiles of the one row hold the same word, so either tile tells which file was parsed. Eight
// header bytes and two words make 16 bytes.
std::vector<uint8_t> LogicBytes(uint32_t word)
{
    return SceneFileBuilder::LogicFile(2, 1, {word, word});
}

// Counts log texts that contain the fragment; a text that holds it twice still counts once.
size_t Count(const CorvaTest::CDebugCapture& logs, const std::string& fragment)
{
    size_t count = 0;
    for (const std::string& text : logs.Texts())
    {
        count += text.find(fragment) != std::string::npos ? 1 : 0;
    }
    return count;
}

// Replaces an existing file, so a shorter version leaves no old tail on disk. The stream is a
// temporary: it is closed, and the bytes written out, before the function returns.
void Write(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Joins the download module to a local peer. A test places files in the persistent folder or lists
// them on the peer, calls LoadData, then steps frames until the end call or a question shows up.
// The order of the members matters, as they are built from top to bottom.
class SceneDataLoadTest : public CorvaTest::EngineTest
{
protected:
    SceneDataLoadTest() : m_Peer(m_Served.Path().string())
    {
        CorvaFramework::InstallSystemMessageBoxServices();
        CorvaFramework::LoomUtility::Initialize();
        DownloadModule::StartUp();
        // The configuration is asked at each call, so the module keeps no path of its own from
        // set-up.
        DownloadModule::SetPathTypeSource(
            {[](int type) { return FrameworkConfig::Instance().GetSrcPath(static_cast<PathType>(type)); },
             [](int type) { return std::to_string(type); }});
        SetMirror(0);
        // Reads the live map at each call, so a test can change or erase a listing between two
        // attempts. A name that is not in the map gives nullopt, which stands for an unlisted
        // file.
        SceneData::SetDigestSource([this](const std::string& name) -> std::optional<std::string> {
            const auto listed = m_Digests.find(name);
            return listed == m_Digests.end() ? std::nullopt : std::optional<std::string>(listed->second);
        });
    }
    // The body runs while the members still exist, so the module has ended before the peer and its
    // folder are destroyed.
    ~SceneDataLoadTest() override
    {
        DownloadModule::End();
        DownloadModule::SetPathTypeSource({});
        CorvaFramework::ClassState::ResetAll();
    }

    // Every request of a path fails `failures` times before it is served.
    void SetMirror(int failures)
    {
        DownloadModule::SetUrls({m_Peer.HttpsBase() + "fail/" + std::to_string(failures)});
    }
    // A file on the peer, listed with its digest.
    void Serve(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        Write(m_Served.Path() / "Scene" / "SceneData" / name, bytes);
        m_Digests[name] = CorvaFramework::FileUtility::GetMD5HashFromBytes(bytes);
    }
    static fs::path Persistent(const std::string& name)
    {
        return fs::path(FrameworkConfig::Instance().GetPersistentPath(PathType::SceneData)) / name;
    }
    // Gives the request lines that contain the name, failed requests included, so its size is the
    // number of attempts. Neither of the two file names is part of the other, so they are never
    // mixed up.
    std::vector<std::string> Requests(const std::string& name) const
    {
        std::vector<std::string> found;
        for (const std::string& line : m_Peer.RequestLog())
        {
            if (line.find(name) != std::string::npos)
            {
                found.push_back(line);
            }
        }
        return found;
    }
    // The content counts only while a box exists and is open, so an answered question is not taken
    // for a new one.
    static std::string BoxText()
    {
        auto& boxes = CorvaFramework::BaseSystemMessageBox::Instance();
        return boxes.Box() != nullptr && boxes.IsOpen() ? boxes.Box()->Content() : "";
    }
    // Calls the click handler directly, true for retry. A failed assertion here leaves only this
    // function; the test itself goes on.
    static void Answer(bool retry)
    {
        auto* box = CorvaFramework::BaseSystemMessageBox::Instance().Box();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->onClick);
        box->onClick(retry);
    }
    // Steps frames until the condition holds, waiting for the next result of another thread when a few
    // frames do not bring it.
    bool StepUntil(const std::function<bool()>& condition)
    {
        // Taken before the frames are stepped, so a result that is handed over during those frames
        // already lies beyond it and the wait below does not miss it.
        uint64_t seen = CorvaFramework::MainThreadHandOver::Count();
        int frames = 0;
        while (!condition())
        {
            // Thirty frames let results that have already arrived work through the main thread
            // before the code blocks for another one.
            if (frames < 30)
            {
                Step();
                ++frames;
                continue;
            }
            // Blocks for one more result, at most kSoon. Each result that arrives buys another 30
            // frames; none in time ends the loop as a failure, with the logs attached.
            if (!CorvaFramework::MainThreadHandOver::WaitBeyond(seen, CorvaTest::kSoon))
            {
                std::string lines;
                for (const std::string& text : logs.Texts())
                {
                    lines += text + "\n";
                }
                ADD_FAILURE() << "condition never held; log:\n" << lines << harness.Logs().Text();
                // The caller wraps the call in ASSERT_TRUE, so a false result also stops the test.
                return false;
            }
            seen = CorvaFramework::MainThreadHandOver::Count();
            frames = 0;
        }
        return true;
    }

    // Three states: unset while the end has not come, then true or false as the load reported.
    std::optional<bool> ended;
    // The callback expects to be the first, so a test that loads twice with it must reset ended in
    // between.
    std::function<void(bool)> EndCall()
    {
        return [this](bool loaded) {
            EXPECT_FALSE(ended.has_value()) << "the end came twice";
            ended = loaded;
        };
    }

    // Before the settings and the log capture are made.
    struct ResetFirst
    {
        ResetFirst() { CorvaFramework::ClassState::ResetAll(); }
    } m_Reset;
    CorvaTest::CDebugCapture logs;
    DownloadTest::Settings m_Trust{DownloadTest::TrustPeer()};
    // Must stand before m_Peer, whose initializer reads this folder's path.
    CorvaTest::TempFolder m_Served{"corva-scene-served"};
    CorvaTest::HttpPeer m_Peer;
    std::map<std::string, std::string> m_Digests;
    SceneData data;
};

TEST_F(SceneDataLoadTest, BothFilesOnTheDeviceAreParsedBeforeLoadDataReturns)
{
    Write(Persistent(kMapFile), MapBytes("Town"));
    Write(Persistent(kLogicFile), LogicBytes(5));
    // With both files present the end call comes from inside LoadData, so no frame is stepped
    // here.
    ASSERT_TRUE(data.LoadData(kMap, EndCall()));
    EXPECT_EQ(ended, std::optional<bool>(true));
    EXPECT_EQ(data.SceneName(), "Town");
    EXPECT_EQ(data.LogicData().GetTileType(1, 0), 5u);
    EXPECT_EQ(data.MapFileName(), kMapFile);
    EXPECT_EQ(data.LogicFileName(), kLogicFile);
    // No request at all: the local copies are used without asking the peer.
    EXPECT_TRUE(m_Peer.RequestLog().empty());
}

TEST_F(SceneDataLoadTest, AMissingLogicFileIsFetchedCheckedKeptAndParsedBeforeTheEnd)
{
    Write(Persistent(kMapFile), MapBytes("Town"));
    Serve(kLogicFile, LogicBytes(9));
    ASSERT_TRUE(data.LoadData(kMap, EndCall()));
    // The local map is parsed at once although the logic file is still on its way; the end waits
    // for both, and only the missing file counts as a task.
    EXPECT_EQ(data.SceneName(), "Town");
    EXPECT_FALSE(ended.has_value());
    EXPECT_EQ(data.DownloadTaskCount(), 1);
    ASSERT_TRUE(StepUntil([&] { return ended.has_value(); }));
    EXPECT_TRUE(*ended);
    EXPECT_EQ(data.LogicData().GetTileType(0, 0), 9u);
    // The downloaded bytes are stored unchanged under the persistent path, where the next load
    // looks for them.
    EXPECT_EQ(DownloadTest::ReadAll(Persistent(kLogicFile)), LogicBytes(9));
    EXPECT_TRUE(Requests(kMapFile).empty());
    EXPECT_EQ(BoxText(), "");

    // The kept copy serves the next load, whatever the peer does.
    SetMirror(99);
    // Without this the second end call would trip the check in EndCall.
    ended.reset();
    ASSERT_TRUE(data.LoadData(kMap, EndCall()));
    EXPECT_EQ(ended, std::optional<bool>(true));
}

TEST_F(SceneDataLoadTest, AFailedDownloadAsksAndARetryFetchesIt)
{
    Write(Persistent(kLogicFile), LogicBytes(1));
    Serve(kMapFile, MapBytes("Field"));
    // The first download makes one attempt, which fails; the retry is served.
    SetMirror(1);
    ASSERT_TRUE(data.LoadData(kMap, EndCall()));
    ASSERT_TRUE(StepUntil([] { return !BoxText().empty(); }));
    EXPECT_EQ(BoxText(), std::string(SceneData::RetryQuestion) + kMapFile);
    EXPECT_FALSE(ended.has_value());
    Answer(true);
    ASSERT_TRUE(StepUntil([&] { return ended.has_value(); }));
    EXPECT_TRUE(*ended);
    EXPECT_EQ(data.SceneName(), "Field");
    // One failed and one served request: the retry asks the peer just once more.
    EXPECT_EQ(Requests(kMapFile).size(), 2u) << harness.Logs().Text();
}

TEST_F(SceneDataLoadTest, BothFailingAtOnceShowOneQuestionAndTheOtherFileFollowsTheFirst)
{
    Serve(kMapFile, MapBytes("Cave"));
    Serve(kLogicFile, LogicBytes(2));
    SetMirror(99);
    ASSERT_TRUE(data.LoadData(kMap, EndCall()));
    EXPECT_EQ(data.DownloadTaskCount(), 2);
    // Both downloads fail (the logic file after its three attempts); one question only.
    ASSERT_TRUE(StepUntil([&] { return Requests(kLogicFile).size() >= 3 && !BoxText().empty(); }));
    const std::string first = BoxText();
    // Waits for both failures to be logged, and the frames after it give a second question time to
    // appear. Only then does comparing the text with the first one mean something.
    ASSERT_TRUE(StepUntil([&] { return Count(logs, "下载失败：") == 2; }));
    Step(5);
    // A second question would have replaced the first, answering it with no (back to role selection).
    EXPECT_EQ(BoxText(), first);

    // The mirror is mended before the answer, as the answer starts the new attempt. One yes is
    // enough: no second answer is given, yet both files are loaded.
    SetMirror(0);
    Answer(true);
    ASSERT_TRUE(StepUntil([&] { return ended.has_value(); }));
    EXPECT_TRUE(*ended);
    EXPECT_EQ(data.SceneName(), "Cave");
    EXPECT_EQ(data.LogicData().GetTileType(0, 0), 2u);
}

TEST_F(SceneDataLoadTest, NoToTheQuestionOnlyGoesBackToRoleSelection)
{
    Write(Persistent(kLogicFile), LogicBytes(1));
    Serve(kMapFile, MapBytes("Field"));
    SetMirror(99);
    // Starts the kernel modules, whose message bus has to be there before the listener below can
    // register.
    CorvaTest::StartedKernelModules kernel(harness);
    int notices = 0;
    ASSERT_NE(CorvaFramework::Modules::Message(), nullptr);
    CorvaFramework::Modules::Message()->Register(
        CorvaGame::NOTIFY::BackToSelectRole,
        CorvaFramework::OnMessage(this, [&](const CorvaFramework::BaseMessage&) { ++notices; }));
    ASSERT_TRUE(data.LoadData(kMap, EndCall()));
    ASSERT_TRUE(StepUntil([] { return !BoxText().empty(); }));
    Answer(false);
    // The bus delivers it in its next update.
    ASSERT_TRUE(StepUntil([&] { return notices > 0; }));
    // A few more frames, so that a second notice would be counted too.
    Step(3);
    EXPECT_EQ(notices, 1);
    // The role list unloads the map; a failed end would make the scene manager ask a second time.
    EXPECT_FALSE(ended.has_value());
}

TEST_F(SceneDataLoadTest, ADownloadWhoseDigestDiffersOrIsNotListedIsAFailedDownload)
{
    Write(Persistent(kLogicFile), LogicBytes(1));
    Serve(kMapFile, MapBytes("Forged"));
    // The peer still sends intact bytes; only the listed digest is another one.
    m_Digests[kMapFile] = "0123456789abcdef0123456789abcdef";
    ASSERT_TRUE(data.LoadData(kMap, EndCall()));
    ASSERT_TRUE(StepUntil([] { return !BoxText().empty(); }));
    EXPECT_EQ(Count(logs, "its digest differs from the listed one"), 1u);
    // Refused bytes must not reach the persistent folder, where a later load would take them as
    // the local copy.
    EXPECT_FALSE(fs::exists(Persistent(kMapFile)));
    EXPECT_EQ(data.SceneName(), "");

    // Unlisted: refused the same way. Listed in upper case: taken.
    m_Digests.erase(kMapFile);
    Answer(true);
    // Waiting for the second refusal in the log first makes sure that the question awaited next
    // belongs to this attempt.
    ASSERT_TRUE(StepUntil([&] { return Count(logs, "the file lists give no digest for it") == 1; }));
    ASSERT_TRUE(StepUntil([] { return !BoxText().empty(); }));
    std::string upper = CorvaFramework::FileUtility::GetMD5HashFromBytes(MapBytes("Forged"));
    for (char& c : upper)
    {
        // The cast keeps the argument in the range toupper accepts, whatever the sign of char.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    m_Digests[kMapFile] = upper;
    Answer(true);
    ASSERT_TRUE(StepUntil([&] { return ended.has_value(); }));
    EXPECT_TRUE(*ended);
    EXPECT_EQ(data.SceneName(), "Forged");
    EXPECT_TRUE(fs::exists(Persistent(kMapFile)));
}

TEST_F(SceneDataLoadTest, AMalformedLocalFileIsLoggedOnceRemovedAndReported)
{
    Write(Persistent(kMapFile), MapBytes("Town"));
    auto logic = LogicBytes(1);
    // 15 of the 16 bytes remain, so the second word is one byte short.
    logic.resize(logic.size() - 1);
    Write(Persistent(kLogicFile), logic);
    // A malformed local file is reported by the return value alone; the end call stays unused.
    // Only the bad file is removed, the good map stays.
    EXPECT_FALSE(data.LoadData(kMap, EndCall()));
    EXPECT_FALSE(ended.has_value());
    EXPECT_EQ(Count(logs, "is malformed"), 1u);
    EXPECT_FALSE(fs::exists(Persistent(kLogicFile)));
    EXPECT_TRUE(fs::exists(Persistent(kMapFile)));
    Step(5);
    // The frames stepped before show that the load does not turn to the peer by itself after the
    // removal.
    EXPECT_TRUE(m_Peer.RequestLog().empty());
}

TEST_F(SceneDataLoadTest, ATruncatedMapReadAfterALongerOneIsMalformedNotParsedFromTheEarlierBytes)
{
    const auto longer = MapBytes("AVeryLongSceneNameIndeed");
    Write(Persistent(kMapFile), longer);
    Write(Persistent(kLogicFile), LogicBytes(1));
    ASSERT_TRUE(data.LoadData(kMap, EndCall()));
    ASSERT_EQ(data.SceneName(), "AVeryLongSceneNameIndeed");
    // The same file cut in its guild record: the buffer still holds the longer file's bytes beyond it.
    auto cut = longer;
    // The name has 24 characters, so 47 bytes become 43 and the last of the three zero counts is
    // gone. Read from the old bytes it would still be zero, and the file would wrongly pass as
    // whole.
    cut.resize(longer.size() - 4);
    Write(Persistent(kMapFile), cut);
    ended.reset();
    EXPECT_FALSE(data.LoadData(kMap, EndCall()));
    EXPECT_EQ(Count(logs, "is malformed"), 1u);
    EXPECT_FALSE(fs::exists(Persistent(kMapFile)));
}

TEST_F(SceneDataLoadTest, ADeliveryOfAnEarlierLoadIsDropped)
{
    Write(Persistent(kMapFile), MapBytes("Town"));
    Serve(kLogicFile, LogicBytes(7));
    // The first load gets a callback of its own, so its end can be told from that of the second.
    std::optional<bool> firstEnd;
    ASSERT_TRUE(data.LoadData(kMap, [&](bool loaded) { firstEnd = loaded; }));
    // A second load of another map before the first's download is delivered.
    Write(Persistent("96355.map"), MapBytes("Other")); // "abd"
    Write(Persistent("96355.logic"), LogicBytes(3));
    ASSERT_TRUE(data.LoadData("abd", EndCall()));
    EXPECT_EQ(ended, std::optional<bool>(true));
    // Makes sure the first download really went out; the 60 frames then give its delivery time to
    // arrive and be dropped.
    ASSERT_TRUE(StepUntil([&] { return !Requests(kLogicFile).empty(); }));
    Step(60);
    EXPECT_FALSE(firstEnd.has_value());
    // The grid holds 3 from "abd"; a 7 would mean the late file had overwritten it.
    EXPECT_EQ(data.LogicData().GetTileType(0, 0), 3u);
}

} // namespace
