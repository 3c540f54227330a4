#include "update/oem/OEMServerListDownload.h"

#include <exception>
#include <utility>

#include "framework/device/DeviceUtility.h"
#include "framework/device/PlatformUtility.h"
#include "framework/download/DownloadModule.h"
#include "framework/download/HttpTransfer.h"
#include "framework/download/WebRequestModule.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/text/LogText.h"
#include "platform/engine/Application.h"
#include "tables/launcher.h"
#include "tables/members/OEMServerList.h"
#include "update/oem/ZRC1.h"

using CorvaFramework::CDebug;

namespace CorvaGame
{

namespace
{

// Every piece, empty ones too, in order.
std::vector<std::string> SplitAll(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    size_t begin = 0;
    while (true)
    {
        const size_t end = text.find(separator, begin);
        pieces.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos)
        {
            return pieces;
        }
        begin = end + 1;
    }
}

ZRC::ZRC1::Bytes BytesOf(const std::string& text)
{
    return ZRC::ZRC1::Bytes(text.begin(), text.end());
}

} // namespace

void OEMServerListDownload::Start(std::function<void(bool)> resultCall)
{
    m_ResultCall = std::move(resultCall);
    const auto boot = BootConfigDataPool::Instance().GetBoot(-1, false);
    if (!boot)
    {
        CDebug::LogError("无法读取启动引导文件");
        m_Running = false;
        m_Run.reset();
        if (m_ResultCall)
        {
            auto call = m_ResultCall;
            call(false);
        }
        return;
    }
    if (m_Running)
    {
        CDebug::LogWarning("OEM server list: a new run replaces the one in progress");
    }
    m_Run = std::make_shared<int>(0);
    m_Running = true;
    m_CurIndex = 0;
    m_OEMList = SplitAll(boot->OemUrl, ';');
    OnParseDownloadOEM();
}

std::string OEMServerListDownload::BuildStFlag()
{
    const std::string device = ZRC::ZRC1::EncodeBase64(BytesOf(CorvaFramework::DeviceUtility::GetMACInfo()));
    const std::string plain = device + "::::::::" + Platform::Engine::Application::Identifier() + "," +
                              CorvaFramework::PlatformUtility::GetPlatformName();
    ZRC::ZRC1::Bytes bytes = BytesOf(plain);
    return ZRC::ZRC1::EncodeBase64(ZRC::ZRC1::Rc4Algorithm(bytes));
}

bool OEMServerListDownload::TakeReply(const std::string& reply, std::string& error, std::string* document)
{
    error.clear();
    if (reply.size() > kMaxReplyBytes)
    {
        error = "the reply of " + std::to_string(reply.size()) + " bytes is over the limit of " +
                std::to_string(kMaxReplyBytes);
        return false;
    }
    OEMServerListDataPool& pool = OEMServerListDataPool::Instance();
    CorvaFramework::LoadResult result;
    if (ZRC::ZRC1::IsCryptZRC1(reply))
    {
        std::optional<ZRC::ZRC1::Bytes> bytes;
        try
        {
            bytes = ZRC::ZRC1::DecryptDataZRC1(reply);
        }
        catch (const std::exception& failure)
        {
            // Nothing of a reply that does not decipher is kept: the pool keeps what it held.
            error = std::string("the ciphered reply does not decipher: ") + failure.what();
            return false;
        }
        if (document != nullptr)
        {
            *document = pool.Encoding().GetString(*bytes);
        }
        result = pool.FromDocumentBytes(*bytes);
    }
    else
    {
        if (document != nullptr)
        {
            *document = reply;
        }
        result = pool.FromDocument(reply);
    }
    if (!result.Succeeded())
    {
        error = result.Text().value_or("no document");
        return false;
    }
    if (pool.Invalid())
    {
        error = "the document lacks base values, groups, addresses or servers";
        return false;
    }
    return true;
}

bool OEMServerListDownload::TakeReplyBytes(const std::vector<uint8_t>& reply, std::string& error)
{
    // Bounded before it is decoded.
    if (reply.size() > kMaxReplyBytes)
    {
        error = "the reply of " + std::to_string(reply.size()) + " bytes is over the limit of " +
                std::to_string(kMaxReplyBytes);
        return false;
    }
    return TakeReply(OEMServerListDataPool::Instance().Encoding().GetString(reply), error);
}

void OEMServerListDownload::OnParseDownloadOEM()
{
    if (m_CurIndex >= static_cast<int32_t>(m_OEMList.size()))
    {
        CDebug::LogError("所有OEMURL都无法正常访问，OEM下载失败！");
        EndRun(false, false);
        return;
    }
    const std::string& address = m_OEMList[static_cast<size_t>(m_CurIndex)];
    m_IsDownStatus = DownTrying;
    if (m_CurIndex > 0)
    {
        CDebug::Log("分区[{0}]下载失败，继续尝试...", m_OEMList[static_cast<size_t>(m_CurIndex) - 1]);
    }
    CDebug::Log("请求下载分区信息 : {0}", address);
    std::weak_ptr<int> run = m_Run;
    // The reply comes on a worker; it is read on the main thread, and only while its run is current.
    auto onReply = [run](const std::string& reply)
    {
        CorvaFramework::LoomUtility::QueueOnMainThread(
            [run, reply]
            {
                const std::shared_ptr<int> current = run.lock();
                if (!current || !Exists() || Instance().m_Run != current)
                {
                    return;
                }
                Instance().OnDownloadEnd(reply);
            });
    };
    ++m_CurIndex;
    // The list is taken only over verified https: a refused address is answered, like a request that
    // got no answer, with an empty reply, and no request is sent.
    if (!CorvaFramework::HttpTransfer::AdmitsAddress(address))
    {
        onReply(std::string());
        return;
    }
    CorvaFramework::WebRequestObj::Headers headers{{"stflag", BuildStFlag()}};
    CorvaFramework::WebRequestModule::Instance().AddRequest(address, "", std::move(onReply), "", "",
                                                            std::move(headers));
}

void OEMServerListDownload::OnDownloadEnd(const std::string& reply)
{
    if (reply.empty())
    {
        OnDownloadFailed("");
        return;
    }
    std::string error;
    if (!TakeReply(reply, error))
    {
        // The error text can quote the operator's document: logged escaped and bounded.
        static CorvaFramework::ReceivedValueLine s_refused;
        s_refused.Warning("OEM server list refused: {0}", CorvaFramework::LogSafeText(error));
        if (OnContinueDownload())
        {
            return;
        }
        m_IsDownStatus = DownFailed;
        static CorvaFramework::ReceivedValueLine s_gaveUp;
        s_gaveUp.Error("无法解析分区资料, {0}", CorvaFramework::LogSafeText(error));
    }
    else
    {
        m_IsDownStatus = DownTaken;
        CDebug::Log("分区信息下载完成!");
        SetDownLoadUrlByOEM();
    }
    EndRun(m_IsDownStatus == DownTaken, true);
}

bool OEMServerListDownload::OnContinueDownload()
{
    if (m_CurIndex >= static_cast<int32_t>(m_OEMList.size()))
    {
        return false;
    }
    OnParseDownloadOEM();
    return true;
}

void OEMServerListDownload::OnDownloadFailed(const std::string& file)
{
    CDebug::Log("OEM下载失败！" + file);
    if (!OnContinueDownload())
    {
        CDebug::LogError("所有OEM下载失败！");
        EndRun(false, true);
    }
}

void OEMServerListDownload::OnDownloadProcess(int64_t, const std::string&, int, int) {}

void OEMServerListDownload::OnDownloadSucessed(int64_t taskID, const std::string& file,
                                               const std::vector<uint8_t>& data)
{
    if (taskID != 0)
    {
        return;
    }
    // The engine calls on its download thread; the pool and the run are the main thread's, and only a
    // run in progress takes the bytes.
    CorvaFramework::LoomUtility::QueueOnMainThread(
        [file, data]
        {
            if (!Exists() || !Instance().m_Running)
            {
                return;
            }
            std::string error;
            if (!TakeReplyBytes(data, error))
            {
                static CorvaFramework::ReceivedValueLine s_refused;
                s_refused.Warning("OEM server list refused ({0}): {1}", CorvaFramework::LogSafeText(file),
                                  CorvaFramework::LogSafeText(error));
                Instance().OnParseDownloadOEM();
            }
        });
}

void OEMServerListDownload::OnDownloadFailed(int64_t, const std::string& file)
{
    CorvaFramework::LoomUtility::QueueOnMainThread(
        [file]
        {
            if (!Exists() || !Instance().m_Running)
            {
                // Outside a run nothing waits for a result: the callback comes once per run.
                CDebug::Log("OEM下载失败！" + file);
                return;
            }
            Instance().OnDownloadFailed(file);
        });
}

void OEMServerListDownload::SetDownLoadUrlByOEM()
{
    const auto oem = OEMServerListDataPool::Instance().Oem();
    if (!oem)
    {
        return;
    }
    std::vector<std::string> urls;
    const auto append = [&](OEMServerList::BaseKey key, const char* emptyLine)
    {
        const std::string* value = oem->Value(key);
        if (value == nullptr)
        {
            return;
        }
        if (value->empty())
        {
            CDebug::Log(emptyLine);
            return;
        }
        for (std::string& piece : SplitAll(*value, ';'))
        {
            urls.push_back(std::move(piece));
        }
    };
    append(OEMServerList::BaseKey::config_miniclient, "config_miniclient 地址为空");
    append(OEMServerList::BaseKey::config_miniclient2, "config_miniclient2 地址为空");
    m_Mirrors = urls;
    CorvaFramework::DownloadModule::SetUrls(std::move(urls));

    m_SoVersionUrl.clear();
    const std::string* soVersion = oem->Value(OEMServerList::BaseKey::config_soversion);
    if (soVersion != nullptr && !soVersion->empty())
    {
        if (const auto boot = BootConfigDataPool::Instance().GetBoot(-1, false))
        {
            boot->SoUrl = *soVersion;
            SoVersionDataPool::Instance().Clear();
            m_SoVersionUrl = *soVersion;
        }
    }
}

void OEMServerListDownload::EndRun(bool result, bool queued)
{
    m_Running = false;
    m_Run.reset();
    if (!m_ResultCall)
    {
        return;
    }
    // A copy: the callback may start the next run, which replaces the stored one.
    auto call = m_ResultCall;
    if (!queued)
    {
        call(result);
        return;
    }
    // After a reply the result reaches the caller from the main-thread queue, not from inside the
    // reply's handling.
    CorvaFramework::LoomUtility::QueueOnMainThread([call = std::move(call), result] { call(result); });
}

} // namespace CorvaGame
