#include "game/login/LoginServices.h"

#include <memory>

#include "game/app/GameStateHooks.h"
#include "game/app/GlobalFSM.h"
#include "game/login/ClientDBImpl.h"
#include "game/login/LoginManager.h"
#include "game/login/LoginState.h"
#include "game/login/MobileLoginState.h"
#include "game/login/SelectLoginState.h"
#include "game/net/NetManager.h"

namespace CorvaGame
{

namespace
{
template <class T> GlobalFSM::StateMaker Maker()
{
    return [] { return std::shared_ptr<GameStateBase>(std::make_shared<T>()); };
}
} // namespace

void RegisterLoginServices()
{
    auto& makers = GlobalStateMakers::Current().Makers;
    makers[GlobalAction::Login] = Maker<LoginState>();
    makers[GlobalAction::SelectLoginType] = Maker<SelectLoginState>();
    makers[GlobalAction::MobileLogin] = Maker<MobileLoginState>();
    NetManagerHooks::Current().MakeClientDB = []
    { return std::unique_ptr<ClientDB>(std::make_unique<ClientDBImpl>()); };
    // The quick login's mobile steps and the bind-state query after an account login go to the account
    // web service.
    GameStateHooks& states = GameStateHooks::Current();
    states.RequestRefreshLoginToken = [](const std::string& account, const std::string& token)
    { LoginManager::Instance().RequestRefreshLoginToken(account, token); };
    states.LoginToken = [] { return LoginManager::Instance().LoginToken(); };
    states.OnRequestBindState = [](const std::string& account) { LoginManager::Instance().OnRequestBindState(account); };
}

} // namespace CorvaGame
