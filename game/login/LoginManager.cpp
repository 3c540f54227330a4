#include "game/login/LoginManager.h"

#include <utility>

#include "framework/base/ClassStatic.h"
#include "framework/crypto/CryptoUtility.h"
#include "framework/download/HttpTransfer.h"
#include "framework/download/WebRequestModule.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "framework/net/NetworkUtility.h"
#include "framework/serialization/JsonSerializerUtility.h"
#include "framework/settings/DeploymentSettings.h"
#include "framework/text/LogText.h"
#include "framework/text/TextCase.h"
#include "game/app/FeatureSupport.h"
#include "game/app/GameDataManager.h"
#include "platform/engine/Application.h"
#include "platform/runtime/BoxedDictionary.h"
#include "tables/launcher.h"
#include "tables/members/OEMServerList.h"
#include "tables/settings_framework.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using Platform::Runtime::Boxed;
using Platform::Runtime::BoxedDictionary;

namespace
{

using FeatureSupport::Raise;

std::string Encoded(const std::string& value, const char* encoding)
{
    return CorvaFramework::WebRequestModule::UrlEncode(value, encoding).value_or(std::string());
}

const Boxed* Field(const BoxedDictionary& object, const char* name)
{
    return object.Find(Boxed(std::string(name)));
}

std::string TextOf(const Boxed* value)
{
    return value != nullptr ? value->ToString() : std::string();
}

// A state that is missing or not a whole number reads as -1, which no success has.
int32_t StateOf(const Boxed* value)
{
    if (value == nullptr || value->IsNull())
    {
        return -1;
    }
    try
    {
        return value->ConvertTo<int32_t>();
    }
    catch (const std::exception&)
    {
        return -1;
    }
}

ClientVersionDataPool::Row FirstVersionRow()
{
    ClientVersionDataPool& pool = ClientVersionDataPool::Instance();
    return pool.Count() > 0 ? pool.Get(0) : nullptr;
}

// The own entry of the operator's server list: its base value, or none.
std::optional<std::string> OemValue(OEMServerList::BaseKey key, bool& hasOem)
{
    const OEMServerListDataPool::Row oem = OEMServerListDataPool::Instance().Oem();
    hasOem = oem != nullptr;
    if (oem == nullptr)
    {
        return std::nullopt;
    }
    if (const std::string* value = oem->Value(key))
    {
        return *value;
    }
    return std::nullopt;
}

LoginManager::WebAddressType ParamEntryOf(LoginManager::Operation operation)
{
    using O = LoginManager::Operation;
    using W = LoginManager::WebAddressType;
    switch (operation)
    {
    case O::Register:
        return W::RegisterParam;
    case O::FindPassword:
        return W::FindPasswordParam;
    case O::BindPhoneNum:
        return W::BindPhoneNumParam;
    case O::ReqVeriCode:
        return W::SendVeriCodeParam;
    case O::LoginWithPhoneNum:
        return W::LoginWithPhoneNumParam;
    case O::GetLoginToken:
        return W::GetLoginTokenParam;
    case O::CheckIsBindPhone:
        return W::CheckIsBindPhoneParam;
    case O::ReqVeriCode3rd:
        return W::SendVeriCode3rdParam;
    case O::BindPhoneNum3rd:
        return W::BindPhoneNum3rdParam;
    case O::SubPackageNotify:
        return W::SubPackageNotifyParam;
    case O::SuggestionApi:
        return W::SuggestionApiParam;
    case O::None:
        break;
    }
    return W::Count;
}

} // namespace

LoginManagerHooks& LoginManagerHooks::Current()
{
    return CorvaFramework::ClassStatic<LoginManagerHooks>();
}

LoginManager::LoginManager()
    : MD5KEY(CorvaFramework::DeploymentSettings::GetSecret(SignKeySetting, SignKeyDefault))
{
}

// ---- Requests --------------------------------------------------------------------------------------

bool LoginManager::RequestVeriCode(const std::string& _UserName, const std::string& _PhoneNum, int32_t _Type)
{
    m_UserName = _UserName;
    m_PhoneNum = _PhoneNum;
    m_AppType = _Type;
    return RequestWeb(Operation::ReqVeriCode);
}

void LoginManager::StoreChannelUser()
{
    const LoginManagerHooks& hooks = LoginManagerHooks::Current();
    m_UserName = (hooks.GetPlatformName ? hooks.GetPlatformName() : std::string()) + "-" +
                 (hooks.GetUerName ? hooks.GetUerName() : std::string());
    m_TickCount = CorvaFramework::NetworkUtility::GetTickCount();
    m_ZoneID = GameDataManager::Instance().AreaID();
}

bool LoginManager::RequestVeriCode3rd(const std::string& _PhoneNum)
{
    StoreChannelUser();
    m_PhoneNum = _PhoneNum;
    return RequestWeb(Operation::ReqVeriCode3rd);
}

bool LoginManager::RequestRegister(const std::string& _UserName, const std::string& _Password,
                                   int32_t _AccountType, const std::string& _VeriCode)
{
    m_UserName = _UserName;
    m_Password = _Password;
    m_AccountType = _AccountType;
    m_VeriCode = _VeriCode;
    return RequestWeb(Operation::Register);
}

bool LoginManager::RequestFindPassword(const std::string& _UserName, const std::string& _Password,
                                       const std::string& _VeriCode)
{
    m_UserName = _UserName;
    m_Password = _Password;
    m_VeriCode = _VeriCode;
    return RequestWeb(Operation::FindPassword);
}

bool LoginManager::RequestBindPhoneNum(const std::string& _UserName, const std::string& _Password,
                                       const std::string& _PhoneNum, const std::string& _VeriCode)
{
    m_UserName = _UserName;
    m_Password = _Password;
    m_PhoneNum = _PhoneNum;
    m_VeriCode = _VeriCode;
    return RequestWeb(Operation::BindPhoneNum);
}

bool LoginManager::RequestBindPhoneNum3rd(const std::string& _PhoneNum, const std::string& _VeriCode)
{
    StoreChannelUser();
    m_PhoneNum = _PhoneNum;
    m_VeriCode = _VeriCode;
    return RequestWeb(Operation::BindPhoneNum3rd);
}

bool LoginManager::RequestLoginWithPhone(const std::string& _PhoneNum, const std::string& _VeriCode)
{
    m_UserName = _PhoneNum;
    m_VeriCode = _VeriCode;
    return RequestWeb(Operation::LoginWithPhoneNum);
}

bool LoginManager::RequestGetLoginToken()
{
    m_IsAuthToken = true;
    return RequestWeb(Operation::GetLoginToken);
}

bool LoginManager::RequestRefreshLoginToken(const std::string& _PhoneNum, const std::string& _Token)
{
    m_IsAuthToken = false;
    m_UserName = _PhoneNum;
    m_LoginToken = _Token;
    return RequestWeb(Operation::GetLoginToken);
}

void LoginManager::OnRequestBindState(const std::string& _UserName)
{
    m_UserName = _UserName;
    RequestWeb(Operation::CheckIsBindPhone);
}

bool LoginManager::RequestSuggestionApi(int32_t _Type, const std::string& _Title, const std::string& _Content,
                                        const std::string& _QQ)
{
    CorvaFramework::NetModule* net = CorvaFramework::Modules::Net();
    if (net == nullptr || !net->InGame())
    {
        CDebug::LogError("调用非法，需要在游戏中才能调用此接口！");
    }
    m_SuggestionType = _Type;
    m_SuggestionTitle = _Title;
    m_SuggestionContent = _Content;
    m_QQ = _QQ;
    return RequestWeb(Operation::SuggestionApi);
}

bool LoginManager::RequestSubPackageNotify(const std::string& _AccountID)
{
    const ClientVersionDataPool::Row row = FirstVersionRow();
    if (row == nullptr || row->IsSubPackage != "1" || row->AgentID.empty() || row->AgentID == "#AgentID#")
    {
        return false;
    }
    m_UserName = _AccountID;
    CDebug::Log("请求发送推广员归属子母包信息：" + row->AgentID);
    return RequestWeb(Operation::SubPackageNotify);
}

// ---- Sending ---------------------------------------------------------------------------------------

void LoginManager::OnInitWebParams()
{
    if (!m_WebRequestParams.empty())
    {
        return;
    }
    for (int32_t n = 0; n < static_cast<int32_t>(WebAddressType::Count); ++n)
    {
        if (const auto row = FrameworkGlobalConfigDataPool::Instance().Get("WebParam" + std::to_string(n)))
        {
            std::string value = row->Value;
            for (char& c : value)
            {
                if (c == '#')
                {
                    c = '&';
                }
            }
            m_WebRequestParams[static_cast<WebAddressType>(n)] = std::move(value);
        }
    }
    // A deployment names its own service, which a packaged table cannot know.
    if (std::string address = CorvaFramework::DeploymentSettings::GetString(AddressSetting, ""); !address.empty())
    {
        m_WebRequestParams[WebAddressType::MainAddress] = std::move(address);
    }
}

const std::string* LoginManager::Entry(WebAddressType type) const
{
    const auto found = m_WebRequestParams.find(type);
    return found != m_WebRequestParams.end() ? &found->second : nullptr;
}

bool LoginManager::RequestWeb(Operation operation)
{
    OnInitWebParams();
    if (operation == Operation::None)
    {
        return false;
    }
    const std::optional<std::string> address = AddMainAddress(operation);
    const std::optional<std::string> param = address ? GetOperationParam(operation) : std::nullopt;
    if (!address || !param)
    {
        CDebug::LogError("账号服务缺少配置项，无法请求：{0}", static_cast<int32_t>(operation));
        return false;
    }
    // The form carries passwords, codes and tokens.
    if (!CorvaFramework::HttpTransfer::AdmitsAddress(*address))
    {
        return false;
    }
    if (m_CurOperation == Operation::None)
    {
        Send(operation, *address, *param);
        return true;
    }
    m_RequestChache.push_back(CachedRequest{operation, *address, *param});
    OnContinueWebRequest();
    return false;
}

void LoginManager::Send(Operation operation, const std::string& address, const std::string& param)
{
    m_CurOperation = operation;
    const std::weak_ptr<int> alive = m_Alive;
    // Every reply, the empty one of a failure too, is handled on the main thread. The form goes in the
    // body, never in the request line.
    m_RequestID = CorvaFramework::WebRequestModule::Instance().AddRequest(
        address, param,
        [this, alive](const std::string& reply)
        {
            CorvaFramework::LoomUtility::QueueOnMainThread(
                [this, alive, reply]
                {
                    if (alive.lock())
                    {
                        OnResponseWebOnMainThread(reply);
                    }
                });
        },
        CorvaFramework::WebRequestModule::REQUEST_POST_METHOD);
}

void LoginManager::OnContinueWebRequest()
{
    if (m_CurOperation != Operation::None || m_RequestChache.empty())
    {
        return;
    }
    CachedRequest next = std::move(m_RequestChache.front());
    m_RequestChache.pop_front();
    Send(next.operation, next.address, next.param);
}

std::optional<std::string> LoginManager::AddMainAddress(Operation operation)
{
    OnInitWebParams();
    WebAddressType type = WebAddressType::MainAddress;
    switch (operation)
    {
    case Operation::ReqVeriCode3rd:
    case Operation::BindPhoneNum3rd:
    case Operation::SubPackageNotify:
        type = WebAddressType::ServerAddress3rd;
        break;
    case Operation::SuggestionApi:
        type = WebAddressType::SuggestionApi;
        break;
    default:
        break;
    }
    if (const std::string* entry = Entry(type))
    {
        return *entry;
    }
    return std::nullopt;
}

// ---- The form text ---------------------------------------------------------------------------------

void LoginManager::AppendValue(std::string_view name, const std::string& value)
{
    // The form goes as a form body: a value with "&", "=" or "%" in it must not split or end its part.
    m_StrBuf += '&';
    m_StrBuf += name;
    m_StrBuf += '=';
    m_StrBuf += Encoded(value, "utf-8");
}

void LoginManager::AppendIfSet(std::string_view name, const std::string& value)
{
    if (!value.empty())
    {
        AppendValue(name, value);
    }
}

void LoginManager::AppendGb2312(std::string_view name, const std::string& value)
{
    m_StrBuf += '&';
    m_StrBuf += name;
    m_StrBuf += '=';
    m_StrBuf += Encoded(value, "gb2312");
}

void LoginManager::AppendGroup()
{
    bool hasOem = false;
    const std::optional<std::string> group = OemValue(OEMServerList::BaseKey::config_groupid, hasOem);
    std::string value = "19";
    if (group && !group->empty())
    {
        value = *group;
    }
    else if (hasOem)
    {
        CDebug::Log("OEM 列表中获取到的GroudID数据为空！将使用默认19");
    }
    AppendValue("gid", value);
}

void LoginManager::AppendSubPackage()
{
    const ClientVersionDataPool::Row row = FirstVersionRow();
    AppendValue("subpackge", row != nullptr && row->IsSubPackage == "1" ? "1" : "0");
}

void LoginManager::AppendTid()
{
    const ClientVersionDataPool::Row row = FirstVersionRow();
    AppendValue("tid", row != nullptr ? row->AgentID : std::string());
}

void LoginManager::AppendOperatorId()
{
    bool hasOem = false;
    const std::optional<std::string> agent = OemValue(OEMServerList::BaseKey::config_agentid, hasOem);
    if (!agent || agent->empty())
    {
        CDebug::LogError("异常：无法获取到代理商ID！");
        return;
    }
    m_AgentID = *agent;
    AppendValue("operatorid", m_AgentID);
}

void LoginManager::AppendSign(const std::string& plain)
{
    AppendValue("sign", CorvaFramework::CryptoUtility::MD5Encrypt(plain));
}

std::optional<std::string> LoginManager::GetOperationParam(Operation operation)
{
    OnInitWebParams();
    m_StrBuf.clear();
    if (operation == Operation::None)
    {
        return std::string();
    }
    const std::string* entry = Entry(ParamEntryOf(operation));
    if (entry == nullptr)
    {
        return std::nullopt;
    }
    m_StrBuf = *entry;
    GameDataManager& data = GameDataManager::Instance();
    switch (operation)
    {
    case Operation::Register:
        m_StrBuf += "&web=2";
        AppendGroup();
        AppendValue("accounttype", std::to_string(m_AccountType));
        AppendIfSet("username", m_UserName);
        AppendValue("password", m_Password);
        AppendValue("password2", m_Password);
        AppendSubPackage();
        AppendValue("clienttype", "1");
        AppendTid();
        if (m_AccountType == 1)
        {
            AppendIfSet("verycode", m_VeriCode);
        }
        break;
    case Operation::FindPassword:
        AppendIfSet("username", m_UserName);
        AppendValue("password", m_Password);
        AppendIfSet("verycode", m_VeriCode);
        break;
    case Operation::BindPhoneNum:
        AppendIfSet("username", m_UserName);
        AppendValue("password", CorvaFramework::CryptoUtility::MD5Encrypt(
                                    CorvaFramework::TextCase::ToLower(m_UserName) + m_Password));
        AppendIfSet("phonenumber", m_PhoneNum);
        AppendIfSet("verycode", m_VeriCode);
        break;
    case Operation::ReqVeriCode:
        AppendIfSet("username", m_UserName);
        AppendIfSet("phonenumber", m_PhoneNum);
        AppendValue("apptype", std::to_string(m_AppType));
        AppendSign(m_UserName + m_PhoneNum + std::to_string(m_AppType) + MD5KEY);
        break;
    case Operation::LoginWithPhoneNum:
        AppendIfSet("username", m_UserName);
        AppendIfSet("verycode", m_VeriCode);
        break;
    case Operation::GetLoginToken:
    {
        AppendValue("bundleid", Platform::Engine::Application::Identifier());
        // Escaped JSON, so a name or token with a quote keeps the object readable.
        std::string json = "{\"username\":";
        CorvaFramework::JsonSerializerUtility::SerializeString(m_UserName, json);
        json += m_IsAuthToken ? ",\"authtoken\":" : ",\"logintoken\":";
        CorvaFramework::JsonSerializerUtility::SerializeString(m_IsAuthToken ? m_AuthToken : m_LoginToken,
                                                               json);
        json += '}';
        AppendValue("buspara", json);
        break;
    }
    case Operation::CheckIsBindPhone:
        AppendIfSet("username", m_UserName);
        break;
    case Operation::ReqVeriCode3rd:
    {
        AppendOperatorId();
        AppendValue("zoneid", std::to_string(m_ZoneID));
        AppendIfSet("username", m_UserName);
        AppendIfSet("mobile", m_PhoneNum);
        AppendValue("unixtime", std::to_string(m_TickCount));
        AppendSign(m_AgentID + std::to_string(m_ZoneID) + m_UserName + m_PhoneNum + std::to_string(m_TickCount) +
                   data.ServerSecretKey);
        break;
    }
    case Operation::BindPhoneNum3rd:
    {
        AppendOperatorId();
        AppendValue("zoneid", std::to_string(m_ZoneID));
        AppendIfSet("username", m_UserName);
        AppendIfSet("mobile", m_PhoneNum);
        AppendIfSet("verycode", m_VeriCode);
        AppendValue("unixtime", std::to_string(m_TickCount));
        AppendSign(m_AgentID + std::to_string(m_ZoneID) + m_UserName + m_PhoneNum +
                   m_VeriCode + std::to_string(m_TickCount) + data.ServerSecretKey);
        break;
    }
    case Operation::SubPackageNotify:
        AppendGroup();
        AppendTid();
        AppendSubPackage();
        AppendValue("accountid", m_UserName);
        AppendValue("sid", std::to_string(data.AreaID()));
        AppendValue("clienttype", "1");
        break;
    case Operation::SuggestionApi:
    {
        AppendValue("uid", std::to_string(data.LoginUserID));
        const auto& nickName = LoginManagerHooks::Current().OwnRoleNickName;
        const std::optional<std::string> name = nickName ? nickName() : std::nullopt;
        if (name)
        {
            AppendGb2312("uname", *name);
        }
        else
        {
            AppendValue("uname", "0");
        }
        AppendValue("sid", std::to_string(data.AreaID()));
        AppendValue("type", std::to_string(m_SuggestionType));
        AppendGb2312("title", m_SuggestionTitle);
        AppendGb2312("desc", m_SuggestionContent);
        AppendValue("qq", m_QQ);
        std::string ip = "0.0.0.0";
        try
        {
            const std::vector<std::string> all = CorvaFramework::NetworkUtility::GetAllIPAddress();
            if (!all.empty())
            {
                ip = all.front();
            }
        }
        catch (const std::exception& error)
        {
            CDebug::LogException(error);
        }
        AppendValue("ip", ip);
        break;
    }
    case Operation::None:
        break;
    }
    return m_StrBuf;
}

// ---- Replies ---------------------------------------------------------------------------------------

void LoginManager::OnResponseWebOnMainThread(const std::string& text)
{
    const Operation operation = m_CurOperation;
    if (!text.empty())
    {
        try
        {
            const Boxed json =
                CorvaFramework::JsonSerializerUtility::Decode(std::optional<std::string_view>(text));
            const std::shared_ptr<BoxedDictionary> object = json.AsDictionary();
            if (object)
            {
                const int32_t state = StateOf(Field(*object, "state"));
                const std::string msg = TextOf(Field(*object, "msg"));
                if (state == 1)
                {
                    CDebug::Log(CorvaFramework::LogSafeText(msg));
                    OnSuccess(msg, *object);
                }
                else
                {
                    CDebug::Log("{0}:{1}", state, CorvaFramework::LogSafeText(msg));
                    OnFailure(state, msg);
                }
            }
            else
            {
                Raise(GM::LoginWebService, static_cast<int32_t>(operation), int32_t{-1},
                      std::string("请填写正确信息"));
            }
        }
        catch (const std::exception& error)
        {
            CDebug::LogException(error);
        }
    }
    m_CurOperation = Operation::None;
    OnContinueWebRequest();
}

void LoginManager::OnSuccess(const std::string& /*msg*/, const BoxedDictionary& reply)
{
    switch (m_CurOperation)
    {
    case Operation::Register:
        if (const auto& registered = LoginManagerHooks::Current().OnRegisterAccountSuccess)
        {
            registered(m_UserName);
        }
        break;
    case Operation::LoginWithPhoneNum:
        m_AuthToken = TextOf(Field(reply, "authtoken"));
        CDebug::Log("成功得到AuthToken信息：");
        break;
    case Operation::GetLoginToken:
    {
        const std::string busdata = TextOf(Field(reply, "busdata"));
        const Boxed inner =
            CorvaFramework::JsonSerializerUtility::Decode(std::optional<std::string_view>(busdata));
        if (const std::shared_ptr<BoxedDictionary> object = inner.AsDictionary())
        {
            m_UserName = TextOf(Field(*object, "username"));
            m_LoginToken = TextOf(Field(*object, "logintoken"));
            CDebug::Log("成功得到LoginToken信息, UserName : " + m_UserName);
        }
        break;
    }
    case Operation::CheckIsBindPhone:
        m_IsBindPhone = true;
        Raise(GM::OnReceiveBindPhoneState);
        break;
    default:
        break;
    }
    Raise(GM::LoginWebService, static_cast<int32_t>(m_CurOperation), int32_t{1});
}

void LoginManager::OnFailure(int32_t state, const std::string& msg)
{
    switch (m_CurOperation)
    {
    case Operation::CheckIsBindPhone:
        m_IsBindPhone = false;
        Raise(GM::OnReceiveBindPhoneState);
        break;
    case Operation::SubPackageNotify:
        CDebug::Log("子母包绑定通知返回失败，_State：{0}，_Msg：{1} ", state, CorvaFramework::LogSafeText(msg));
        break;
    case Operation::SuggestionApi:
        break;
    default:
        Raise(GM::LoginWebService, static_cast<int32_t>(m_CurOperation), state, msg);
        break;
    }
}

} // namespace CorvaGame
