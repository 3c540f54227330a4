// The mirrors' file lists as the loopback peer serves them, fetched through the download engine into
// memory and read the way the client resource update splits them.

#include <memory>
#include <string>
#include <vector>

#include "framework/base/ClassState.h"
#include "framework/download/DownloadModule.h"
#include "framework/serialization/StringSplitUtility.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/httppeer/HttpPeer.h"
#include "tests/framework/download/DownloadTestSupport.h"
#include "update/pools/VerFileListDataPool.h"
#include "update/pools/VerFileRefrenceDataPool.h"

#include <gtest/gtest.h>

namespace
{

using CorvaFramework::DownloadModule;

class ServedFileListTest : public ::testing::Test
{
protected:
    ServedFileListTest() { DownloadModule::StartUp(); }
    ~ServedFileListTest() override
    {
        DownloadModule::End();
        CorvaFramework::ClassState::ResetAll();
    }

    // The bytes of one list, fetched from the fixture mirror as the client update asks for them.
    static std::vector<uint8_t> Fetch(const CorvaTest::HttpPeer& peer, const std::string& folder,
                                      int64_t task, const std::string& name)
    {
        auto handler = std::make_shared<DownloadTest::RecordingHandler>();
        DownloadModule::Download(task, name, 0, {peer.HttpsBase() + folder + "/"}, handler, nullptr, "", 3,
                                 -1, 0, false);
        EXPECT_TRUE(handler->WaitEnded());
        EXPECT_EQ(handler->Succeeded(), std::vector<int64_t>{task});
        return handler->Data();
    }
    static std::optional<std::vector<std::string>> ServerLines(const std::vector<uint8_t>& bytes)
    {
        return CorvaFramework::StringSplitUtility::SplitArray(std::string(bytes.begin(), bytes.end()), "\n");
    }

    CorvaTest::CDebugCapture logs;
    DownloadTest::Settings settings{"download.connect.timeout.ms = 5000\n" + DownloadTest::TrustPeer()};
    CorvaTest::HttpPeer peer{CORVA_SOURCE_DIR "/tests/fixtures/update"};
};

TEST_F(ServedFileListTest, TheMirrorListsReadIntoRowsWithTheIgnoreTypeFirstInTheHeader)
{
    const auto list =
        VerFileListDataPool::Instance().Read(ServerLines(Fetch(peer, "mirror", -1, "1206864263.png")));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Version, "2024.06.01.7");
    ASSERT_TRUE(list->MD5);
    ASSERT_FALSE(list->MD5->empty());
    EXPECT_EQ(list->MD5->front(), "1");
    ASSERT_EQ(list->Files->size(), 4u);
    EXPECT_EQ((*list->Files)[1].Name, "地图01.png");
    EXPECT_EQ((*list->Files)[1].Type, 30);
    EXPECT_TRUE((*list->Files)[2].ForceUpdate);
    EXPECT_EQ((*list->Files)[3].AndroidMd5, "0");

    const auto refs =
        VerFileRefrenceDataPool::Instance().Read(ServerLines(Fetch(peer, "mirror", -2, "-236235311.png")));
    ASSERT_TRUE(refs);
    ASSERT_EQ(refs->size(), 1u);
    EXPECT_EQ(refs->front()->FileName, "ui_main.pkg");
    EXPECT_EQ(refs->front()->AndroidZipName, "ui.zip");
}

TEST_F(ServedFileListTest, ADamagedMirrorListIsAFormatFailureOfTheWholeList)
{
    const auto lines = ServerLines(Fetch(peer, "damaged", -1, "1206864263.png"));
    EXPECT_ANY_THROW(VerFileListDataPool::Instance().Read(lines));
}

} // namespace
