#include "game/login/LoginServices.h"

#include <memory>

#include "game/app/GlobalFSM.h"
#include "game/login/ClientDBImpl.h"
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
}

} // namespace CorvaGame
