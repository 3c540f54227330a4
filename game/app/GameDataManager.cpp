/*
 * Keeps the login data and runs two exchanges, the second depending on the first. OnReqAgentKey
 * asks the game server for the operator key and OnRecv_AgentKeyAck deciphers the answer into
 * ServerSecretKey. RequestFangchenmi refuses to work while that key is empty, because it signs
 * with it. The web answer comes back in OnResponseWeb, which puts it on the message bus with the
 * operation type saved at the request.
 */
#include "game/app/GameDataManager.h"

#include <algorithm>
#include <cctype>

#include "framework/crypto/ConfigDefine.h"
#include "framework/crypto/CryptoUtility.h"
#include "framework/crypto/TableCipher.h"
#include "framework/download/HttpTransfer.h"
#include "framework/download/WebRequestModule.h"
#include "framework/kernel/MainThreadHandOver.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "framework/settings/DeploymentSettings.h"
#include "framework/text/LogText.h"
#include "framework/text/TextEncoding.h"
#include "platform/runtime/Format.h"
#include "protocol/messages/ClientDBMessages.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/launcher.h"
#include "tables/settings_framework.h"
#include "tables/world.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using Platform::Runtime::Format;

namespace
{

std::string UpperMd5(std::span<const uint8_t> bytes)
{
    std::string hex = CorvaFramework::CryptoUtility::LowerHex(CorvaFramework::CryptoUtility::Md5(bytes));
    // The lambda takes an unsigned char because toupper is undefined for negative values other
    // than EOF. Digits pass unchanged: a digest byte 0x3f gives "3F".
    std::transform(hex.begin(), hex.end(), hex.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return hex;
}

// The span only views the text, so the string has to outlive its use. A temporary lasts to the end
// of the full expression, which is enough for the type 0 signature.
std::span<const uint8_t> BytesOf(const std::string& text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The framework global configuration's value for the key; none when the key is missing.
std::optional<std::string> GlobalConfig(const std::string& key)
{
    if (const auto row = FrameworkGlobalConfigDataPool::Instance().Get(key))
    {
        return row->Value;
    }
    return std::nullopt;
}

} // namespace

// The id is held in three places, which this setter keeps in step; with no network module the
// first two are still set.
void GameDataManager::SetAreaID(uint32_t value)
{
    m_AreaID = value;
    BootConfigDataPool::Instance().SetAreaID(value);
    if (CorvaFramework::NetModule* net = CorvaFramework::Modules::Net())
    {
        net->SetZoneID(value);
    }
}

GameDataManager::RoleBrief GameDataManager::GetRole_Brief_Info(const NetworkProtocol::ROLE_BRIEF_INFO& info)
{
    auto brief = std::make_shared<Role_Brief_Info>();
    brief->guid = info.guid;
    brief->name = info.name;
    brief->level = info.level;
    brief->sn = info.sn;
    brief->roleid = info.roleid;
    brief->job = info.job;
    brief->status = info.status;
    brief->gssvrid = info.gssvrid;
    brief->delete_time = info.delete_time;
    // A dye object is made even when the message has none, so a summary built here never has a
    // null dye, and its two colours then read 0.
    brief->dye = std::make_shared<Dye_Info>();
    if (info.dye)
    {
        brief->dye->color_plan1 = info.dye->color_plan1;
        brief->dye->color_plan2 = info.dye->color_plan2;
    }
    brief->weapon = info.weapon;
    brief->amulet = info.amulet;
    brief->mount = info.mount;
    brief->weapon_effect = info.weapon_effect;
    brief->weapon_effect_id = info.weapon_effect_id;
    return brief;
}

// An absent list and a list without the guid both give null, and null entries are skipped. The
// result is the very object the list holds, so a change to it shows there.
GameDataManager::RoleBrief GameDataManager::FindRoleBriefByID(uint64_t guid) const
{
    if (RoleBriefInfos)
    {
        for (const RoleBrief& brief : *RoleBriefInfos)
        {
            if (brief && brief->guid == guid)
            {
                return brief;
            }
        }
    }
    return nullptr;
}

GameDataManager::RoleBrief GameDataManager::FindRoleBriefInfoByName(const std::string& nickName) const
{
    if (RoleBriefInfos)
    {
        for (const RoleBrief& brief : *RoleBriefInfos)
        {
            // The name has to match exactly, case included.
            if (brief && brief->name == nickName)
            {
                return brief;
            }
        }
    }
    return nullptr;
}

bool GameDataManager::IsMan(uint16_t RoleID)
{
    const auto row = roleDataPool::Instance().GetOnce(RoleID);
    // A role id without a row also gives false, so false does not prove that the row has another
    // Sex value.
    return row != nullptr && row->Sex == 1;
}

void GameDataManager::SetMiscData(const Boxed& key, const Boxed& value)
{
    m_MiscellaneousData[key] = value;
}

void GameDataManager::OnReqAgentKey()
{
    if (CorvaFramework::NetModule* net = CorvaFramework::Modules::Net())
    {
        auto request = NetworkProtocol::AgentKeyReq::Create();
        net->Send(request);
    }
}

void GameDataManager::OnRecv_AgentKeyAck(const NetworkProtocol::AgentKeyAck& protocol)
{
    // A dropped or undecipherable answer leaves the key of the last good one in place.
    if (protocol.size > protocol.key.size())
    {
        static CorvaFramework::ReceivedValueLine s_shortKey;
        s_shortKey.Error("AgentKeyAck dropped: size {0} is more than its {1} key bytes", protocol.size,
                         protocol.key.size());
        return;
    }
    // Only the first size bytes are cipher text: with 40 key bytes, a size of 32 passes 32 on,
    // while a size of 41 was dropped above.
    const std::span<const uint8_t> cipher(protocol.key.data(), protocol.size);
    std::optional<std::vector<uint8_t>> plain;
    // The try covers the secret lookups as well as the decryption; an exception from either ends
    // here, before ServerSecretKey is touched.
    try
    {
        using CorvaFramework::DeploymentSettings;
        const std::string keyText =
            DeploymentSettings::GetSecret(AgentKeySetting, CorvaFramework::ConfigDefine::CFGFILE_KEY());
        const std::string ivText =
            DeploymentSettings::GetSecret(AgentIvSetting, CorvaFramework::ConfigDefine::CFGFILE_IV());
        plain = CorvaFramework::TableCipher::Decrypt(cipher, keyText, ivText);
    }
    catch (const std::exception& e)
    {
        static CorvaFramework::ReceivedValueLine s_undecrypted;
        s_undecrypted.Error("AgentKeyAck dropped: {0}", std::string(e.what()));
        return;
    }
    if (!plain)
    {
        return; // the cipher has logged why
    }
    // The key is a text: its bytes read as UTF-8, an ill-formed sequence as U+FFFD.
    ServerSecretKey = CorvaFramework::TextEncoding::UTF8().GetString(*plain);
    // By now an empty text has replaced the earlier key, so RequestFangchenmi refuses until a
    // later answer brings a new one.
    if (ServerSecretKey.empty())
    {
        static CorvaFramework::ReceivedValueLine s_emptyKey;
        s_emptyKey.Warning("警告！当前服务器的Key为空！");
    }
}

bool GameDataManager::RequestFangchenmi(int32_t _Type, const std::string& _UserName, const std::string& _Name,
                                        const std::string& _ID)
{
    if (ServerSecretKey.empty())
    {
        CDebug::LogError("请在账号登陆后再使用此接口！当前不存在运营商Key数据！");
        return false;
    }
    // Saved before the request is queued, because OnResponseWeb sends it along with the answer.
    m_FangchenmiOpeType = _Type;
    const std::optional<std::string> mainUrl = GlobalConfig("FangchenmiMainURL");
    if (!mainUrl)
    {
        CDebug::LogError("FangchenmiMainURL 配置不存在");
    }
    // A missing key and an empty value both end the request, but only the missing key is logged.
    if (mainUrl.value_or("").empty())
    {
        return false;
    }
    // Type 1 reads FangchenmiURL1. The value becomes the start of the body, and the fields follow
    // it after an ampersand.
    const std::optional<std::string> actUrl = GlobalConfig(Format("FangchenmiURL{0}", _Type));
    if (!actUrl)
    {
        CDebug::LogError("FangchenmiMainURL ACT 配置不存在,操作类型：{0}", _Type);
    }
    if (actUrl.value_or("").empty())
    {
        return false;
    }
    // The name and the identity number go percent-encoded in the body of a POST to an https address,
    // never in the request line.
    if (!CorvaFramework::HttpTransfer::AdmitsAddress(*mainUrl))
    {
        return false;
    }
    const std::string area = std::to_string(m_AreaID);
    // Type 1 uses GB2312 both here and for the signed bytes, so the fields and the signature share
    // one character set. A value for which UrlEncode gives no result becomes an empty field.
    const char* encoding = _Type == 1 ? "gb2312" : "utf-8";
    const auto encoded = [encoding](const std::string& value)
    { return CorvaFramework::WebRequestModule::UrlEncode(value, encoding).value_or(""); };
    std::string param;
    if (_Type == 1)
    {
        const auto& gbk = CorvaFramework::TextEncoding::GB2312();
        // The signature covers the raw values, not the percent-encoded ones, and leaves out the
        // real name: user "ann", area 7, identity number "12" and key "K" sign the text "ann712K".
        const std::string sign = UpperMd5(gbk.GetBytes(_UserName + area + _ID + ServerSecretKey));
        param = Format("{0}&username={1}&sid={2}&truename={3}&idcardnumber={4}&sign={5}", *actUrl,
                       encoded(_UserName), area, encoded(_Name), encoded(_ID), sign);
    }
    else if (_Type == 0)
    {
        // The string's own bytes are signed without conversion and without an identity number:
        // "ann", area 7 and key "K" give "ann7K".
        const std::string sign = UpperMd5(BytesOf(_UserName + area + ServerSecretKey));
        param = Format("{0}&username={1}&sid={2}&sign={3}", *actUrl, encoded(_UserName), area, sign);
    }
    CDebug::Log("发送了防沉迷请求：{0}-{1}", _Type, _UserName);
    CorvaFramework::WebRequestModule::Instance().AddRequest(
        *mainUrl, param, [this](const std::string& answer) { OnResponseWeb(answer); },
        CorvaFramework::WebRequestModule::REQUEST_POST_METHOD, _Type == 1 ? "gbk" : "");
    return true;
}

// Runs on a web request worker, so the only member it reads is the atomic operation type, and the
// answer leaves through the bus's queue instead of a direct call to the scripts.
void GameDataManager::OnResponseWeb(const std::string& _Info)
{
    // The answer carries the person's data: test level only.
    CDebug::Test("收到放沉迷数据:{0}", CorvaFramework::LogSafeText(_Info));
    // An empty answer is logged and not forwarded, so no FangchenmiRet follows such a request.
    if (_Info.empty())
    {
        CDebug::Log("防沉迷返回数据为空");
        return;
    }
    if (CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message())
    {
        bus->Send(GM::FangchenmiRet, m_FangchenmiOpeType.load(), _Info);
        // The bus queues it for the main thread; tell whoever waits for background results.
        CorvaFramework::MainThreadHandOver::Notify();
    }
}

} // namespace CorvaGame
