/*
 * Answers a start at once with false and fetches nothing: replies are refused with an error text
 * and the download callbacks do no work.
 */
#include "update/OEMServerListDownload.h"

namespace CorvaGame
{

void OEMServerListDownload::Start(std::function<void(bool)> resultCall)
{
    m_ResultCall = std::move(resultCall);
    if (m_ResultCall)
    {
        // Runs inside Start, so the caller has its answer before Start returns.
        m_ResultCall(false);
    }
}

std::string OEMServerListDownload::BuildStFlag()
{
    return {};
}

bool OEMServerListDownload::TakeReply(const std::string&, std::string& error)
{
    error = "not built";
    return false;
}

void OEMServerListDownload::OnParseDownloadOEM() {}
void OEMServerListDownload::OnDownloadEnd(const std::string&) {}
bool OEMServerListDownload::OnContinueDownload()
{
    return false;
}
void OEMServerListDownload::OnDownloadFailed(const std::string&) {}
void OEMServerListDownload::SetDownLoadUrlByOEM() {}
void OEMServerListDownload::EndRun(bool) {}

} // namespace CorvaGame
