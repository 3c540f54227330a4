#include "game/channel/SmallSevenBridge.h"

#include "framework/base/NoneBehaviour.h"
#include "game/channel/ChannelSdk.h"
#include "game/channel/SmallSevenSDKPlugin.h"
#include "platform/engine/Object.h"
#include "platform/engine/ObjectRef.h"

#include <memory>

namespace CorvaGame
{
namespace
{

using ChannelSdk::ChannelSDKImp;
using ChannelSdk::ChannelSDKListenerPlugin;
using ChannelSdk::ErrorMsg;
using ChannelSdk::PayResult;
using ChannelSdk::UserInfo;

SmallSevenUserInfo User(const UserInfo& user)
{
    return {user.uid.value_or(""), user.userName.value_or(""), user.token.value_or(""),
            user.errMsg.value_or("")};
}

class BridgeChannel final : public SmallSevenChannel
{
public:
    ~BridgeChannel() override { Drop(); }

    // A null plugin drops the listener, so no answer reaches a plugin that is gone.
    void setListener(SmallSevenSDKPlugin* plugin) override
    {
        Drop();
        if (plugin == nullptr)
            return;
        auto* host = CorvaFramework::NoneBehaviour::Create("SmallSevenSDKPlugin");
        auto* listener = host->GetSceneObject().AddComponent<ChannelSDKListenerPlugin>();
        listener->Call_InitSuccess = [plugin] { plugin->OnSDKInitSuccess(); };
        listener->Call_InitFailed = [plugin](const ErrorMsg& msg)
        { plugin->OnSDKInitFailed(msg.errMsg.value_or("")); };
        listener->Call_LoginSuccess = [plugin](const UserInfo& user)
        { plugin->OnSDKLoginSuccess(User(user)); };
        listener->Call_LoginFailed = [plugin](const ErrorMsg& msg)
        { plugin->OnSDKLoginFailed(msg.errMsg.value_or("")); };
        listener->Call_LogoutSuccess = [plugin] { plugin->OnSDKLogoutSuccess(); };
        listener->Call_SwitchAccountSuccess = [plugin](const UserInfo& user)
        { plugin->OnSDKSwitchAccountSuccess(User(user)); };
        listener->Call_PaySuccess = [plugin](const PayResult& r)
        { plugin->OnSDKPaySuccess(r.extraParam.value_or("")); };
        listener->Call_PayFailed = [plugin](const PayResult& r)
        { plugin->OnSDKPayFailed(r.extraParam.value_or("")); };
        listener->Call_PayCancel = [plugin](const PayResult& r)
        { plugin->OnSDKPayCancel(r.extraParam.value_or("")); };
        listener->Call_ExitSuccess = [plugin] { plugin->OnSDKExitSuccess(); };
        m_Listener = Platform::Engine::ObjectRef<ChannelSDKListenerPlugin>(listener);
        ChannelSDKImp::getInstance().setListener(listener);
    }
    void init(const std::string& appKey) override { ChannelSDKImp::getInstance().init(appKey); }
    void login() override { ChannelSDKImp::getInstance().login(); }
    void logout() override { ChannelSDKImp::getInstance().logout(); }
    void pay(const SmallSevenOrderInfo& order, const SmallSevenRoleInfo& role) override
    {
        ChannelSdk::OrderInfo o;
        o.goodsID = order.goodsID;
        o.goodsName = order.goodsName;
        o.cpOrderID = order.cpOrderID;
        o.amount = order.amount;
        o.count = order.count;
        o.callbackUrl = order.callbackUrl;
        o.extrasParams = order.extrasParams;
        o.sign = order.sign;
        ChannelSdk::GameRoleInfo r;
        r.serverName = role.serverName;
        r.serverID = role.serverID;
        r.gameRoleName = role.gameRoleName;
        r.gameRoleID = role.gameRoleID;
        r.gameRoleLevel = role.gameRoleLevel;
        r.gameRoleBalance = role.gameRoleBalance;
        r.partyName = role.partyName;
        r.vipLevel = role.vipLevel;
        r.roleCreateTime = role.roleCreateTime;
        ChannelSDKImp::getInstance().pay(&o, &r);
    }
    void exit() override { ChannelSDKImp::getInstance().exit(); }
    bool isChannelHasExitDialog() override { return ChannelSDKImp::getInstance().isChannelHasExitDialog(); }

private:
    void Drop()
    {
        ChannelSDKListenerPlugin* listener = m_Listener.Get();
        if (listener == nullptr)
            return;
        listener->ClearCalls();
        Platform::Engine::Object::Destroy(&listener->GetSceneObject());
        m_Listener = {};
    }

    Platform::Engine::ObjectRef<ChannelSDKListenerPlugin> m_Listener;
};

} // namespace

void InstallSmallSevenBridge()
{
    SetSmallSevenChannel(std::make_shared<BridgeChannel>());
}

} // namespace CorvaGame
