/*
 * Runs the installed download services against a local test server, from start-up through one byte
 * request to the end. The request goes in through LoadingServices, is carried by WWWUtility and
 * comes back in a callback that needs the frame loop to keep running.
 */
#include "framework/app/DownloadServices.h"

#include <gtest/gtest.h>

#include "framework/download/DownloadModule.h"
#include "framework/download/WWWUtility.h"
#include "framework/kernel/AppServices.h"
#include "framework/loading/LoadingServices.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/download/DownloadTestSupport.h"

namespace
{
using namespace CorvaFramework;

class DownloadServicesTest : public CorvaTest::EngineTest
{
};

// The application's download service is the download module; the loading chain's byte request
// downloads through the whole-file runner and answers on the main thread.
TEST_F(DownloadServicesTest, TheModuleAndTheByteRequestAreInstalled)
{
    DownloadTest::Settings settings{DownloadTest::kPlainHttp};
    DownloadTest::Served served;
    served.Put("a.bin", DownloadTest::Pattern(1000));
    InstallDownloadServices();
    AppServices::Download().StartUp();
    EXPECT_NE(DownloadModule::Process(0), nullptr);
    // The first and last valid index are checked, so a start-up that fills part of the range is
    // noticed.
    EXPECT_NE(DownloadModule::Process(DownloadModule::ThreadCount - 1), nullptr);

    LoadedBytes answer;
    // Success is reported as an empty string, so the starting value has to be something else to
    // tell "no answer" from "no error".
    std::string error = "none yet";
    LoadingServices::Current().RequestBytes(served.Http() + "a.bin",
                                            [&](const std::string&, const LoadedBytes& bytes, const std::string& e) {
                                                answer = bytes;
                                                error = e;
                                            });
    WWWUtility& utility = *WWWUtility::Instance();
    RunUntil([&] { return utility.StartedCount() == 1; }, 60);
    // Waiting blocks this thread without running frames; the answer is delivered by the frames
    // that the next RunUntil steps.
    ASSERT_TRUE(utility.WaitForStarted(std::chrono::seconds(60)));
    RunUntil([&] { return error != "none yet"; }, 60);
    EXPECT_EQ(error, "");
    EXPECT_EQ(answer, DownloadTest::Pattern(1000));

    AppServices::Download().End();
    EXPECT_EQ(DownloadModule::Process(0), nullptr);
}

} // namespace
