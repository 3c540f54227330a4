#include "update/oem/GameOvr.h"

#include <array>
#include <string_view>

#include "framework/config/FrameworkConfig.h"
#include "framework/download/WWWUtility.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/text/LogText.h"
#include "tables/launcher.h"

using CorvaFramework::CDebug;

namespace CorvaGame
{

namespace
{

constexpr std::array<std::string_view, 14> InfoTypeNames{
    "m_strDownloadUrl", "m_strOemSvrlstUrl",   "m_strGroupID",        "m_BakList",
    "m_ChangeHost",     "m_DnsTimeout",        "m_Timeout",           "m_FirstRunUrl",
    "m_CheckTrojan",    "m_AutoSelDirInstall", "m_strDownloadUrlVPN", "m_strOemSvrlstUrlVPN",
    "m_FirstRunUrlVPN", "m_UserResourceID"};

} // namespace

bool GameOvr::TryParseInfoType(const std::string& name, OemInfoType& type)
{
    for (size_t i = 0; i < InfoTypeNames.size(); ++i)
    {
        if (InfoTypeNames[i] == name)
        {
            type = static_cast<OemInfoType>(i);
            return true;
        }
    }
    return false;
}

void GameOvr::Request()
{
    m_IsSucessed = false;
    GameOvrConfigDataPool& pool = GameOvrConfigDataPool::Instance();
    const std::string url = CorvaFramework::FrameworkConfig::Instance().GetFullPath(pool.CfgPathType()) +
                            pool.HashName() + ".png";
    CorvaFramework::WWWUtility::Instance()->AddRequest(
        url,
        [](const std::string& address, const std::vector<uint8_t>* bytes, const std::string& error)
        {
            if (Exists())
            {
                Instance().OnLoadDataCall(address, bytes, error);
            }
        });
}

void GameOvr::OnLoadDataCall(const std::string&, const std::vector<uint8_t>* bytes, const std::string& error)
{
    if (error.empty() && bytes != nullptr)
    {
        Load(*bytes);
        return;
    }
    if (LoadCall)
    {
        LoadCall(error.empty() ? std::string("no data") : error);
    }
}

bool GameOvr::Load(std::span<const uint8_t> bytes)
{
    GameOvrConfigDataPool& pool = GameOvrConfigDataPool::Instance();
    const CorvaFramework::LoadResult result = pool.FromBytes(bytes, "", false);
    if (!result.Succeeded() && result.Text())
    {
        CDebug::LogError("GameOvr: {0}", *result.Text());
    }
    if (pool.Count() == 0)
    {
        m_Ovr = nullptr;
        m_IsSucessed = false;
    }
    else
    {
        // Each load stands alone: a second one of the same file must not meet its own keys.
        m_OemInfos.clear();
        m_Ovr = pool.Get(0);
        m_IsSucessed = true;
        for (const auto& pair : m_Ovr->Oeminfo)
        {
            OemInfoType type{};
            if (!TryParseInfoType(pair.Key, type))
            {
                // The key comes from a fetched file: logged escaped and bounded.
                static CorvaFramework::ReceivedValueLine s_unknownKey;
                s_unknownKey.Error("GameOvr: the key {0} is no override setting",
                                   CorvaFramework::LogSafeText(pair.Key));
                return false;
            }
            if (!m_OemInfos.emplace(type, pair.Value).second)
            {
                static CorvaFramework::ReceivedValueLine s_twice;
                s_twice.Error("GameOvr: the key {0} is given twice", CorvaFramework::LogSafeText(pair.Key));
                return false;
            }
        }
    }
    if (LoadCall)
    {
        LoadCall("");
    }
    return true;
}

} // namespace CorvaGame
