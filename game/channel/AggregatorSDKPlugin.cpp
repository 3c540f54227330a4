#include "game/channel/AggregatorSDKPlugin.h"

#include <cmath>
#include <set>
#include <string_view>

#include "framework/device/DeviceUtility.h"
#include "framework/download/HttpTransfer.h"
#include "framework/download/WebRequestModule.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/lua/LuaModule.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "framework/serialization/JsonSerializerUtility.h"
#include "game/app/Client.h"
#include "game/app/FeatureSupport.h"
#include "game/app/GameDataManager.h"
#include "game/app/Managers.h"
#include "game/app/SdkLoginState.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/ChannelDataArchiver.h"
#include "game/archive/UserArchiver.h"
#include "game/channel/ChannelSdk.h"
#include "game/channel/SDKPluginsManager.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "game/world/SceneTool.h"
#include "platform/engine/Application.h"
#include "platform/runtime/Boxed.h"
#include "platform/runtime/BoxedDictionary.h"
#include "platform/runtime/NumberText.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using Platform::Runtime::Boxed;
using Platform::Sdk::AggregatorSdk;

namespace
{

constexpr const char* NoneText = "无";
constexpr const char* QuitQuestionWindow = "MessageBoxUIOpposite";
constexpr const char* UserArchiverName = "UserArchiver";
constexpr const char* ChannelArchiverName = "ChannelDataArchiver";

using ChannelSdk::Flow::CurrentState;

std::string StateName(GlobalAction state)
{
    return CorvaFramework::EnumText<GlobalAction>::Name(state);
}

void Transition(GameState key)
{
    if (Client::Exists())
        Client::Instance().FSM().Transition(key);
}

SdkLoginState* CurrentSdkLoginState()
{
    if (!Client::Exists())
        return nullptr;
    return dynamic_cast<SdkLoginState*>(Client::Instance().FSM().CurrentState());
}

void ShowBubble(const std::string& text)
{
    GameGeneralScriptUtility::SendNotify(NOTIFY::ShowMessageBubble, {GameGeneralScriptUtility::Boxed(text)});
}

void SendBackToSelectServer()
{
    GameGeneralScriptUtility::SendNotify(NOTIFY::BackToSelectServer);
}

// The archive manager whenever it exists: the login answer comes long after the archive is loaded.
ArchiverManager* Archives()
{
    return Managers::Archiver();
}

void SetArchive(const char* archiver, const std::string& key, const Boxed& value)
{
    if (ArchiverManager* archives = Archives())
        archives->SetData(archiver, key, value);
}

void QuitApplication()
{
    Platform::Engine::Application::Quit();
}

std::optional<int64_t> ParseInt64(std::string_view text)
{
    int64_t value = 0;
    if (!Platform::Runtime::TryParse(text, value))
        return std::nullopt;
    return value;
}

const Boxed* Field(const Platform::Runtime::BoxedDictionary& object, const char* name)
{
    return object.Find(Boxed(std::string(name)));
}

// "state" as a number or its text; none for anything else.
std::optional<int64_t> StateValue(const Boxed* state)
{
    if (state == nullptr)
        return std::nullopt;
    if (const std::string* text = state->AsString())
        return ParseInt64(*text);
    try
    {
        return state->ConvertTo<int64_t>();
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
}

std::string TextField(const Boxed* value)
{
    const std::string* text = value != nullptr ? value->AsString() : nullptr;
    return text != nullptr ? *text : std::string();
}

} // namespace

void AggregatorSDKListenerPlugin::onExitSuccess()
{
    if (Call_ExitSuccess)
        Call_ExitSuccess();
}

void AggregatorSDKListenerPlugin::onInitFailed(const Error* error)
{
    if (Call_InitFailed)
        Call_InitFailed(error);
}

void AggregatorSDKListenerPlugin::onInitSuccess()
{
    if (Call_InitSuccess)
        Call_InitSuccess();
}

void AggregatorSDKListenerPlugin::onLoginFailed(const Error* error)
{
    if (Call_LoginFailed)
        Call_LoginFailed(error);
}

void AggregatorSDKListenerPlugin::onLoginSuccess(const User* user)
{
    if (Call_LoginSuccess)
        Call_LoginSuccess(user);
}

void AggregatorSDKListenerPlugin::onLogoutSuccess()
{
    if (Call_LogoutSuccess)
        Call_LogoutSuccess();
}

void AggregatorSDKListenerPlugin::onPayCancel(const PayResult* result)
{
    if (Call_PayCancel)
        Call_PayCancel(result);
}

void AggregatorSDKListenerPlugin::onPayFailed(const PayResult* result)
{
    if (Call_PayFailed)
        Call_PayFailed(result);
}

void AggregatorSDKListenerPlugin::onPaySuccess(const PayResult* result)
{
    if (Call_PaySuccess)
        Call_PaySuccess(result);
}

void AggregatorSDKListenerPlugin::onSwitchAccountSuccess(const User* user)
{
    if (Call_SwitchAccountSuccess)
        Call_SwitchAccountSuccess(user);
}

AggregatorSDKPlugin::AggregatorSDKPlugin() = default;

AggregatorSDKPlugin::~AggregatorSDKPlugin()
{
    if (m_Listener && AggregatorSdk::Listener() == m_Listener.get())
        AggregatorSdk::SetListener(nullptr);
}

void AggregatorSDKPlugin::InitializationPlugin()
{
    m_Listener = std::make_unique<AggregatorSDKListenerPlugin>();
    AggregatorSDKListenerPlugin& l = *m_Listener;
    l.Call_ExitSuccess = [this] { OnSDKExitSuccess(); };
    l.Call_InitFailed = [this](const Platform::Sdk::AggregatorError* e) { OnSDKInitFailed(e); };
    l.Call_InitSuccess = [this] { OnSDKInitSuccess(); };
    l.Call_LoginFailed = [this](const Platform::Sdk::AggregatorError* e) { OnSDKLoginFailed(e); };
    l.Call_LoginSuccess = [this](const Platform::Sdk::AggregatorUser* u) { OnSDKLoginSuccess(u); };
    l.Call_LogoutSuccess = [this] { OnSDKLogoutSuccess(); };
    l.Call_PayCancel = [this](const Platform::Sdk::AggregatorPayResult* r) { OnSDKPayCancel(r); };
    l.Call_PayFailed = [this](const Platform::Sdk::AggregatorPayResult* r) { OnSDKPayFailed(r); };
    l.Call_PaySuccess = [this](const Platform::Sdk::AggregatorPayResult* r) { OnSDKPaySuccess(r); };
    l.Call_SwitchAccountSuccess = [this](const Platform::Sdk::AggregatorUser* u)
    { OnSDKSwitchAccountSuccess(u); };
    GetAgentId();
    AggregatorSdk::SetListener(m_Listener.get());
}

bool AggregatorSDKPlugin::ChangeAccount() const
{
    const SDKPluginsManager* manager = Managers::ChannelSDK();
    return manager != nullptr && manager->m_ChangeAccount;
}

void AggregatorSDKPlugin::SetChangeAccount(bool value) const
{
    if (SDKPluginsManager* manager = Managers::ChannelSDK())
        manager->m_ChangeAccount = value;
}

uint8_t AggregatorSDKPlugin::AskQuickLoginType() const
{
    std::string answer;
    if (QuickLoginType)
    {
        answer = QuickLoginType(ChangeAccount(), m_ChannelID);
    }
    else if (CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script())
    {
        const CorvaFramework::LuaModule::Args args{Boxed(ChangeAccount()), Boxed(m_ChannelID)};
        answer = lua->CallFunctionAndReturn<std::string>("SdkLoginUI.GetQuickLoginType", &args);
    }
    uint8_t type = 0;
    if (!Platform::Runtime::TryParse(answer, type))
        type = 0;
    CDebug::Log("loginType------------------:{0}", static_cast<int32_t>(type));
    return type;
}

void AggregatorSDKPlugin::RequestLogin()
{
    CDebug::Log("RequestLogin");
    m_ChannelID = AggregatorSdk::ChannelType();
    if (m_ChannelID == 0)
        CDebug::Log("channelId错误:0");
    const GlobalAction state = CurrentState();
    if (state == GlobalAction::QuickLogin)
    {
        Transition(GameState::SdkLogin);
        return;
    }
    if (state == GlobalAction::InGame)
    {
        ClearSavedSdkData();
        Transition(GameState::SelectServer);
        return;
    }
    if (state != GlobalAction::SdkLogin)
        return;
    const uint8_t loginType = AskQuickLoginType();
    if (loginType == 1)
    {
        AggregatorSdk::Logout();
        return;
    }
    if (loginType != 0)
        CDebug::Log("未知的登陆方式");
    AggregatorSdk::Login();
}

void AggregatorSDKPlugin::OnSDKLoginSuccess(const Platform::Sdk::AggregatorUser* user)
{
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
        bus->Send(GM::SdkLoginSuccess);
    CDebug::Log("OnSDKLoginSuccess");
    if (user != nullptr)
        m_Info = *user;
    else
        m_Info.reset();
    if (!m_Info || m_Info->uid.empty())
    {
        if (!m_Info)
            CDebug::Log("OnSDKLoginSuccess m_info == null");
        ShowBubble("sdk登录失败错误1");
        SetChangeAccount(false);
        Transition(GameState::SelectServer);
        return;
    }
    // The token stays out of the log.
    CDebug::Log("userid:{0}", m_Info->uid);
    CDebug::Log("username:{0}", m_Info->userName);
    CDebug::Log("err:{0}", m_Info->errMsg);
    CDebug::Log("---------------------分割线");
    if (m_ChannelID != 0)
    {
        // The provider id names the account to the game server: asked over https only, as every login.
        if (!CorvaFramework::HttpTransfer::AdmitsAddress(m_Callback_Url))
            return;
        const std::string param = std::string("act=getchannelcode&appproviderid=") + "6" +
                                  "&channelcode=" + std::to_string(m_ChannelID);
        const std::weak_ptr<int> alive = m_Alive;
        CorvaFramework::WebRequestModule::Instance().AddRequest(
            m_Callback_Url, param,
            [this, alive](const std::string& reply)
            {
                CorvaFramework::LoomUtility::QueueOnMainThread(
                    [this, alive, reply]
                    {
                        if (alive.lock())
                            OnGetAppprovideridCallBack(reply);
                    });
            });
        return;
    }
    CDebug::Log("m_ChannelID == 0");
    m_Appproviderid = "C15";
    if (SdkLoginState* state = CurrentSdkLoginState())
        state->OnSdkLoginSuccess();
}

void AggregatorSDKPlugin::OnGetAppprovideridCallBack(const std::string& reply)
{
    m_AgencyData.clear();
    if (reply.empty())
        return;
    if (reply.size() > MaxReplyBytes)
    {
        CDebug::LogError("获取代理数据失败！ reply of {0} bytes is too long", reply.size());
        return;
    }
    const Boxed json = CorvaFramework::JsonSerializerUtility::Decode(std::optional<std::string_view>(reply));
    const std::shared_ptr<Platform::Runtime::BoxedDictionary> object = json.AsDictionary();
    if (!object)
    {
        CDebug::LogError("获取代理数据失败！{0}", reply);
        return;
    }
    const std::optional<int64_t> state = StateValue(Field(*object, "state"));
    const std::string msg = TextField(Field(*object, "msg"));
    m_AgencyData = TextField(Field(*object, "data"));
    if (state.value_or(0) != 1)
    {
        CDebug::Log("网关信息：{0}", msg);
        return;
    }
    m_Appproviderid = m_AgencyData;
    if (SdkLoginState* sdkLogin = CurrentSdkLoginState())
    {
        sdkLogin->OnSdkLoginSuccess();
        return;
    }
    CDebug::Log("当前sdk登录状态不正确:{0}", StateName(CurrentState()));
    SetChangeAccount(true);
    Transition(GameState::SelectServer);
}

std::optional<std::string> AggregatorSDKPlugin::MakeSdkToken(const std::string& sdkToken) const
{
    if (sdkToken.empty())
        return std::string();
    if (m_ProductCode.empty())
    {
        CDebug::Log("m_ProductCode == null");
        return std::nullopt;
    }
    return sdkToken + "^" + m_ProductCode + "^" + m_agentId + "^" + applicationTypeId + "^" +
           std::to_string(m_ChannelID);
}

CorvaFramework::ProtocolPtr<NetworkProtocol::LoginReq3rd> AggregatorSDKPlugin::MakeLoginReq()
{
    if (!m_Info)
    {
        CDebug::Log("m_Info == null");
        return nullptr;
    }
    CDebug::Log("{0}", m_Info->userName);
    CDebug::Log("{0}", m_Info->uid);
    CDebug::Log("LoginServer m_Appproviderid:{0}", m_Appproviderid);
    const std::optional<std::string> token = MakeSdkToken(m_Info->token);
    // An empty token is as useless to the server as none. Neither token is logged: both log in.
    if (!token || token->empty())
    {
        SetChangeAccount(true);
        CDebug::Log("_LoginToken == null , {0}", m_Appproviderid);
        ShowBubble("获取Token失败(3rd)参数失败");
        SendBackToSelectServer();
        return nullptr;
    }
    auto request = NetworkProtocol::LoginReq3rd::Create();
    request->user_name = m_Appproviderid + "_" + m_Info->uid;
    request->token.assign(token->begin(), token->end());
    // The server reads exactly this many bytes of the UTF-8 token.
    request->token_len = static_cast<uint32_t>(request->token.size());
    request->hwid = CorvaFramework::DeviceUtility::GetMACInfo();
    request->platform = m_PlatformName;
    request->login_ip = 0;
    CDebug::Log("loginUser:{0}", request->user_name);
    CDebug::Log("loginPlatform:{0}", request->platform);
    return request;
}

void AggregatorSDKPlugin::LoginServer()
{
    auto request = MakeLoginReq();
    if (!request)
        return;
    FeatureSupport::Send(request);
}

void AggregatorSDKPlugin::OnConnectServerSuccess()
{
    LoginServer();
}

std::optional<std::string> AggregatorSDKPlugin::GetUserName()
{
    if (!m_Info)
        return std::string();
    return m_Appproviderid + "_" + m_Info->uid;
}

void AggregatorSDKPlugin::OnLoginSucessed()
{
    if (m_Info)
    {
        SetArchive(UserArchiverName, "account", Boxed(m_Info->uid));
        SetArchive(UserArchiverName, "current", Boxed(m_Info->uid));
        SetArchive(UserArchiverName, "pwd", Boxed(m_Info->token));
        SetArchive(ChannelArchiverName, ChannelDataArchiver::UserUidKey, Boxed(m_Info->uid));
    }
    else
    {
        CDebug::Log("m_Info == null");
    }
    SetArchive(UserArchiverName, "loginType", Boxed(std::string("2")));
    SetArchive(ChannelArchiverName, ChannelDataArchiver::ProviderIdKey, Boxed(m_Appproviderid));
}

void AggregatorSDKPlugin::OnLoginFailed()
{
    CDebug::Log("sdkPlugin OnLoginFailed");
    ShowBubble("账号登录失败");
    ClearSavedSdkData();
    Transition(GameState::SelectServer);
}

void AggregatorSDKPlugin::ClearSavedSdkData()
{
    CDebug::Log("ClearSavedSdkData");
    SetArchive(UserArchiverName, "loginType", Boxed(std::string("0")));
    if (ArchiverManager* archives = Archives())
        archives->RemovePwd(UserArchiverName, "pwd");
    SetArchive(UserArchiverName, "roleName", Boxed());
}

void AggregatorSDKPlugin::OnSDKLoginFailed(const Platform::Sdk::AggregatorError* error)
{
    const std::string text = error != nullptr ? error->errMsg : std::string();
    CDebug::Log("OnSDKLoginFailed:{0}", text);
    SetChangeAccount(false);
    Transition(GameState::SelectServer);
    ShowBubble(text);
}

void AggregatorSDKPlugin::OnSDKLogoutSuccess()
{
    CDebug::Log("OnSDKLogoutSuccess");
    const GlobalAction state = CurrentState();
    if (state != GlobalAction::SdkLogin)
    {
        CDebug::Log("currentStateId-----------------------------------------------:{0}", StateName(state));
        ClearSavedSdkData();
        SetChangeAccount(false);
        Transition(GameState::SelectServer);
        return;
    }
    if (AskQuickLoginType() != 2)
        AggregatorSdk::Login();
}

void AggregatorSDKPlugin::OnSDKSwitchAccountSuccess(const Platform::Sdk::AggregatorUser* user)
{
    CDebug::Log("OnSDKSwitchAccountSuccess");
    if (user != nullptr)
        m_Info = *user;
    else
        m_Info.reset();
    ClearSavedSdkData();
    SendBackToSelectServer();
    SetChangeAccount(false);
}

void AggregatorSDKPlugin::OnSDKInitFailed(const Platform::Sdk::AggregatorError* /*error*/)
{
    CDebug::Log("OnSDKInitFailed");
    if (CurrentState() != GlobalAction::SelectServer)
        Transition(GameState::SelectServer);
}

void AggregatorSDKPlugin::OnSDKPaySuccess(const Platform::Sdk::AggregatorPayResult* result)
{
    CDebug::Test("支付成功-------------:{0}", result != nullptr ? result->extraParam : std::string());
}

void AggregatorSDKPlugin::OnSDKPayFailed(const Platform::Sdk::AggregatorPayResult* result)
{
    ShowBubble("支付失败");
    CDebug::Log("支付失败------------:{0}", result != nullptr ? result->extraParam : std::string());
}

void AggregatorSDKPlugin::OnSDKPayCancel(const Platform::Sdk::AggregatorPayResult* result)
{
    CDebug::Log("支付取消------------:{0}", result != nullptr ? result->extraParam : std::string());
}

void AggregatorSDKPlugin::OnSDKExitSuccess()
{
    QuitApplication();
}

void AggregatorSDKPlugin::OnSdkQuit()
{
    QuitApplication();
}

void AggregatorSDKPlugin::OnLogoutAccount()
{
    static const std::set<int64_t> kNoLogout = {24, 478, 926, 1073, 4267};
    if (kNoLogout.contains(m_ChannelID))
        return;
    AggregatorSdk::Logout();
}

void AggregatorSDKPlugin::OnApplicationQuit()
{
    if (AggregatorSdk::IsExitDialog())
    {
        CDebug::Log("AggregatorSdk exit dialog");
        AggregatorSdk::Exit();
        return;
    }
    CorvaFramework::IGUIWindows& windows = CorvaFramework::AppServices::GUIWindows();
    if (windows.IsWndVisible(QuitQuestionWindow))
    {
        windows.CloseWnd(QuitQuestionWindow);
        return;
    }
    CorvaFramework::AppServices::Script().CallFunction("GUIDriver.OnApplication_SdkQuit", {"您确定退出吗？"});
}

void AggregatorSDKPlugin::RequestPay(const std::string& id, const std::string& name, double amount,
                                     int32_t count, const std::string& parms)
{
    if (!ChannelSdk::PayArgumentsValid("AggregatorSDKPlugin.RequestPay", amount, count, parms))
        return;
    Platform::Sdk::AggregatorOrder order;
    order.goodsID = id;
    order.goodsName = name;
    order.cpOrderID = "1";
    order.amount = m_ChannelID == 761 ? std::trunc(amount) : amount;
    order.count = count;

    ArchiverManager* archives = Archives();
    ChannelDataArchiver* channel = archives != nullptr ? archives->Get<ChannelDataArchiver>() : nullptr;
    m_Appproviderid = channel != nullptr ? channel->GetAggregatorApproiveid() : std::string("nil");
    if (m_Appproviderid == "nil")
    {
        ShowBubble("支付参数错误1");
        return;
    }
    UserArchiver* user = archives != nullptr ? archives->Get<UserArchiver>() : nullptr;
    const std::string account = user != nullptr ? user->GetAccount() : std::string("nil");
    if (account == "nil")
    {
        ShowBubble("支付参数错误2");
        return;
    }
    const GameDataManager& data = GameDataManager::Instance();
    const std::string areaId = std::to_string(data.AreaID());
    order.extrasParams = m_Appproviderid + "_" + account + "^" + areaId + "^" + applicationTypeId + "^" +
                         m_agentId + "^" + m_PlatformName + "^" + parms;

    Platform::Sdk::AggregatorRole role;
    role.serverName = data.ServerName;
    role.serverID = areaId;
    const SDKPluginsManager* manager = Managers::ChannelSDK();
    Role* self = manager != nullptr && manager->SelfRole ? manager->SelfRole() : nullptr;
    RoleAttribute* attribute = self != nullptr ? self->Attribute() : nullptr;
    RoleData* roleData = self != nullptr ? self->Data() : nullptr;
    role.gameRoleName = roleData != nullptr ? roleData->NickName() : std::string();
    using role_attr = Logic_define::role_attr;
    using role_attr_ext = Logic_define::role_attr_ext;
    role.gameRoleID = std::to_string(attribute != nullptr ? attribute->Get(role_attr::role_sn) : 0);
    role.gameRoleLevel = std::to_string(attribute != nullptr ? attribute->Get(role_attr::role_level) : 0);
    role.gameRoleBalance =
        std::to_string(attribute != nullptr ? attribute->Get(role_attr_ext::role_ingot) : 0);
    std::optional<std::string> guild;
    if (attribute != nullptr && attribute->Get(role_attr::role_has_guild_id) != 0)
        guild = SDKPluginsManager::SelfGuildName();
    role.partyName = guild && !guild->empty() ? *guild : std::string(NoneText);
    role.vipLevel = "1";
    const std::string createTime = manager != nullptr ? manager->GetRoleCreateTime() : std::string();
    role.roleCreateTime = !createTime.empty() ? createTime : std::to_string(SceneTool::GetTickCount());

    CDebug::Log("~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~支付start");
    CDebug::Log("goodsID:{0} goodsName:{1} amount:{2} count:{3} extrasParams:{4}", order.goodsID,
                order.goodsName, order.amount, order.count, order.extrasParams);
    CDebug::Log("serverName:{0} serverID:{1} gameRoleName:{2} gameRoleID:{3} gameRoleLevel:{4} "
                "gameRoleBalance:{5} partyName:{6} vipLevel:{7} roleCreateTime:{8}",
                role.serverName, role.serverID, role.gameRoleName, role.gameRoleID, role.gameRoleLevel,
                role.gameRoleBalance, role.partyName, role.vipLevel, role.roleCreateTime);
    CDebug::Log("~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~支付end");
    AggregatorSdk::Pay(order, role);
}

Platform::Sdk::AggregatorRole
AggregatorSDKPlugin::GetGameRoleInfoByUpInfo(const UpRoleInfo_Aggregator& info) const
{
    const auto text = [](const std::optional<std::string>& value) { return value.value_or(std::string()); };
    const GameDataManager& data = GameDataManager::Instance();
    Platform::Sdk::AggregatorRole role;
    role.gameRoleBalance = text(info.roleBalance);
    role.gameRoleID = std::to_string(static_cast<uint64_t>(info.roleId) + 1000000);
    role.gameRoleLevel = text(info.roleLevel);
    role.gameRoleName = text(info.roleName);
    role.partyName = text(info.rolePartyName);
    role.serverID = std::to_string(data.AreaID());
    role.serverName = data.ServerName;
    role.vipLevel = text(info.roleVipLevel);
    role.roleCreateTime = text(info.roleCreateTime);
    role.gameRoleGender = text(info.roleGender);
    role.gameRolePower = text(info.rolePower);
    role.partyId = text(info.rolePartyId);
    role.professionId = text(info.roleSchoolId);
    role.profession = text(info.roleSchoolName);
    role.partyRoleId = text(info.partyRoleId);
    role.partyRoleName = text(info.partyRoleName);
    role.friendlist = NoneText;
    return role;
}

void AggregatorSDKPlugin::UploadRole(const char* operation, const UpRoleInfo_Aggregator& info,
                                     void (*upload)(const Platform::Sdk::AggregatorRole&))
{
    const Platform::Sdk::AggregatorRole role = GetGameRoleInfoByUpInfo(info);
    CDebug::Log("{0}---------------------------------------- Start", operation);
    CDebug::Log(
        "gameRoleBalance:{0} gameRoleID:{1} gameRoleLevel:{2} gameRoleName:{3} partyName:{4} serverID:{5} "
        "serverName:{6} vipLevel:{7} roleCreateTime:{8}",
        role.gameRoleBalance, role.gameRoleID, role.gameRoleLevel, role.gameRoleName, role.partyName,
        role.serverID, role.serverName, role.vipLevel, role.roleCreateTime);
    CDebug::Log(
        "gameRoleGender:{0} gameRolePower:{1} partyId:{2} professionId:{3} profession:{4} partyRoleId:{5} "
        "partyRoleName:{6} friendlist:{7}",
        role.gameRoleGender, role.gameRolePower, role.partyId, role.professionId, role.profession,
        role.partyRoleId, role.partyRoleName, role.friendlist);
    CDebug::Log("{0}---------------------------------------- End", operation);
    upload(role);
}

void AggregatorSDKPlugin::UpRoleInfo_CreateRole(const UpRoleInfo_Aggregator& info)
{
    UploadRole("UpRoleInfo_CreateRole", info, &AggregatorSdk::CreateRole);
}

void AggregatorSDKPlugin::UpRoleInfo_EnterGame(const UpRoleInfo_Aggregator& info)
{
    UploadRole("UpRoleInfo_EnterGame", info, &AggregatorSdk::EnterGame);
}

void AggregatorSDKPlugin::UpRoleInfo_LevelUp(const UpRoleInfo_Aggregator& info)
{
    UploadRole("UpRoleInfo_LevelUp", info, &AggregatorSdk::UpdateRole);
}

void RegisterAggregatorSDKPlugin()
{
    SDKPluginRegistry::Instance().Register("CorvaGame.AggregatorSDKPlugin",
                                           [] { return std::make_unique<AggregatorSDKPlugin>(); });
}

} // namespace CorvaGame
