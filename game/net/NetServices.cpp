#include "game/net/NetServices.h"

#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/net/NetManager.h"

namespace CorvaGame
{

NetManager* Managers::Net()
{
    return Client::Exists() ? Get<NetManager>(ManagerType::NetManager) : nullptr;
}

void RegisterNetServices()
{
    ManagerFactory::Register<NetManager>("CorvaGame.NetManager");
    NetManager::InstallRecvFrameCheck();
}

} // namespace CorvaGame
