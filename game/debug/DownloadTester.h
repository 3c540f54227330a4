#pragma once
// A developer's probe of the download engine: one download whose callbacks only log. Nothing in the
// client starts it. Callbacks arrive on the download thread.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/download/DownloadTask.h"

namespace CorvaGame
{

class DownloadTester : public CorvaFramework::IDownloadEventHandler
{
public:
    // Downloads `fileName` from the given mirrors into `savePath` (the download engine confines it).
    static void Start(int64_t taskID, const std::string& fileName, std::vector<std::string> urls,
                      const std::string& savePath);

    void OnDownloadProcess(int64_t taskID, const std::string& file, int process,
                           int hasDownloadLength) override;
    void OnDownloadSucessed(int64_t taskID, const std::string& file,
                            const std::vector<uint8_t>& data) override;
    void OnDownloadFailed(int64_t taskID, const std::string& file) override;
};

} // namespace CorvaGame
