#pragma once
// The game managers by slot. A getter answers none while its slot is empty or holds another class;
// the getters of the other slots arrive with their manager classes.

#include "game/app/Client.h"
#include "game/app/LogicDataManager.h"
#include "game/app/ManagerType.h"

namespace CorvaGame
{

class ArchiverManager;
class BattleManager;
class GameSceneManager;
class MessageBoxManger;
class MessageBubbleManager;
class MessageTransferManager;
class NetManager;
class RoleManager;
class SDKPluginsManager;

class Managers
{
public:
    template <class T> static T* Get(ManagerType type) { return Client::Instance().Manager<T>(type); }
    static LogicDataManager* LogicData() { return Get<LogicDataManager>(ManagerType::LogicDataManager); }
    // Defined beside the manager (game/archive).
    static ArchiverManager* Archiver();
    // Defined beside the managers (game/gui).
    static MessageBoxManger* MessageBox();
    static MessageBubbleManager* MessageBubble();
    // Defined beside the managers (game/net).
    static NetManager* Net();
    static MessageTransferManager* MessageTransfer();
    // Defined beside the manager (game/fight): the fight roles' manager, once its slot is created.
    static BattleManager* BattleMgr();
    // Defined beside the manager (game/role).
    static RoleManager* Role();
    // Defined beside the manager (game/world).
    static GameSceneManager* Scene();
    // Defined beside the manager (game/channel).
    static SDKPluginsManager* ChannelSDK();

    // The framework's module kernel exists, the client is initialised and the slot's manager created.
    static bool CallCondition(ManagerType type);

    Managers() = delete;
};

} // namespace CorvaGame
