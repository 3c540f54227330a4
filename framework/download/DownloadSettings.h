#pragma once
// The time limits, the size cap and the trust file of the download engine and the web requests, read
// from the deployment settings at each use (README, Settings).

#include <chrono>
#include <cstdint>
#include <string>

namespace CorvaFramework
{

struct DownloadSettings
{
    static std::chrono::milliseconds DownloadConnectTimeout();
    static std::chrono::milliseconds DownloadStallTimeout();
    // The whole time one download exchange may take.
    static std::chrono::milliseconds DownloadTotalTimeout();
    // The size query's whole time limit.
    static std::chrono::milliseconds SizeQueryTimeout();
    // How long the asynchronous thread waits for an answer's head.
    static std::chrono::milliseconds AnswerTimeout();
    static std::chrono::milliseconds WebConnectTimeout();
    static std::chrono::milliseconds WebStallTimeout();
    // The whole time one web request's exchange may take.
    static std::chrono::milliseconds WebTotalTimeout();
    // How long a placed web request may wait before it is answered with the empty text.
    static std::chrono::milliseconds WebResponseTimeout();
    // The largest body a download holds in memory.
    static int64_t MaxBodyBytes();
    // The largest answer a web request holds in memory.
    static int64_t WebMaxBodyBytes();
    // Extra trusted certificates (PEM); empty uses the system's store alone.
    static std::string TrustFile();
    // The host of the default mirror.
    static std::string MirrorHost();
    // Development only: plain http addresses are taken where https is required.
    static bool AllowHttp();
};

} // namespace CorvaFramework
