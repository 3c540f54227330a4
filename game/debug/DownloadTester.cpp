/*
 * Passes one download to DownloadModule with a fresh DownloadTester as its event handler, whose
 * callbacks write progress, the finished file's name or the failure to the log.
 */
#include "game/debug/DownloadTester.h"

#include <memory>

#include "framework/download/DownloadModule.h"
#include "framework/log/CDebug.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

void DownloadTester::Start(int64_t taskID, const std::string& fileName, std::vector<std::string> urls,
                           const std::string& savePath)
{
    // The handler is created here, so Start can be static and a caller needs no instance of its
    // own.
    CorvaFramework::DownloadModule::Download(taskID, fileName, 0, std::move(urls),
                                             std::make_shared<DownloadTester>(), nullptr, savePath, 1, -1, 0,
                                             true);
}

void DownloadTester::OnDownloadProcess(int64_t, const std::string&, int process, int)
{
    CDebug::Log("OnDownload :" + std::to_string(process));
}

// Logs the name and ignores the downloaded bytes.
void DownloadTester::OnDownloadSucessed(int64_t, const std::string& file, const std::vector<uint8_t>&)
{
    CDebug::Log("OnDownloadSucessed :" + file);
}

void DownloadTester::OnDownloadFailed(int64_t, const std::string&)
{
    CDebug::Log("OnDownloadFailed");
}

} // namespace CorvaGame
