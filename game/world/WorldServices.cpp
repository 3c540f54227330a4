/*
 * Fills the hook tables of other modules with functions that reach the current scene, and
 * registers the scene manager's factory and the map message handlers. The hooks capture nothing
 * and look the scene manager up each time they run, so they stay valid when it is replaced. While
 * there is none they do nothing or answer with 0, an empty name or false. Registration itself
 * never touches a scene manager.
 */
#include "game/world/WorldServices.h"

#include <span>

#include "framework/loading/LoadingServices.h"
#include "framework/model/ParticleSceneServices.h"
#include "framework/utility/Tile.h"
#include "game/app/InGameState.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/net/NetManager.h"
#include "game/world/GameSceneManager.h"
#include "game/world/MapEntry.h"
#include "game/world/scene/SceneEffectObjsFlag.h"
#include "game/world/SceneTool.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

GameSceneManager* Managers::Scene()
{
    // The client is tested first, so the manager lookup is not attempted without one; callers have
    // to handle null.
    return Client::Exists() ? Get<GameSceneManager>(ManagerType::GameSceneManager) : nullptr;
}

namespace
{

// The server's map effects play on the map now loaded, under its effect container.
void InstallParticleScene()
{
    CorvaFramework::ParticleSceneServices& particles = CorvaFramework::ParticleSceneServices::Current();
    particles.MapID = []
    {
        const GameSceneManager* scene = Managers::Scene();
        return scene != nullptr ? scene->MapID() : uint16_t{0};
    };
    particles.EffectContainer = []() -> Platform::Engine::SceneObject*
    {
        // Looked up on every call, so the container is the one that exists when an effect starts,
        // and null when there is none.
        SceneEffectObjsFlag* flag = SceneEffectObjsFlag::Instance();
        return flag != nullptr ? &flag->GetSceneObject() : nullptr;
    };
    // This form passes the map id along, while the tile hook installed in RegisterWorldServices
    // gives only the row.
    particles.ChangeLogicPosZ = [](int32_t row, uint16_t mapId) { return SceneTool::ChangeLogicPosZ(row, mapId); };
    particles.ConvertFromGridToPos3 = [](int32_t x, int32_t z) { return SceneTool::ConvertFromGridToPos3(x, z); };
}

} // namespace

void RegisterWorldServices()
{
    ManagerFactory::Register<GameSceneManager>("CorvaGame.GameSceneManager");
    InGameStateHooks::Current().UnloadScene = []
    {
        if (GameSceneManager* scene = Managers::Scene())
        {
            scene->UnLoadScene();
        }
    };
    ClientResourceHooks::Current().SceneKeyName = []
    {
        GameSceneManager* scene = Managers::Scene();
        return scene != nullptr ? scene->KeyName() : std::string();
    };
    ClientResourceHooks::Current().ClearSceneEndCall = []
    {
        if (GameSceneManager* scene = Managers::Scene())
        {
            scene->ClearAddEndCall();
        }
    };
    InstallParticleScene();
    // Tiles in log texts print the server's row of the current map.
    CorvaFramework::TileServices::Current().ChangeLogicPosZ = [](int32_t z)
    { return SceneTool::ChangeLogicPosZ(z); };
    // The loading pipeline's terrain picture task reads through the scene tools' decryption.
    CorvaFramework::LoadingServices::Current().LoadTerrainPic = [](const std::string& path)
    {
        // A span owns nothing, so the bytes are copied into a vector below before they are
        // returned; a failed load gives a default LoadedBytes instead.
        std::span<const uint8_t> picture;
        if (!SceneTool::LoadTerrainPic(path, picture))
        {
            return CorvaFramework::LoadedBytes();
        }
        return CorvaFramework::LoadedBytes(std::vector<uint8_t>(picture.begin(), picture.end()));
    };
    // The keep-alive's silence check waits while a map loads.
    NetManagerHooks::Current().IsSceneRunning = []
    {
        const GameSceneManager* scene = Managers::Scene();
        // No scene manager counts as not running.
        return scene != nullptr && scene->IsSceneRunning();
    };
    using namespace NetworkProtocol;
    // Each handler is bound to its message type's protocol id at compile time, so a new map
    // message needs its own line here.
    GameServerRouting::Install<EnterMapNtf::protocolid>("world", &MapEntry::OnRecv_EnterMapNtf);
    GameServerRouting::Install<NotifyMapEffect::protocolid>("world", &MapEntry::OnRecv_NotifyMapEffect);
    GameServerRouting::Install<JumpPointNtf::protocolid>("world", &MapEntry::OnRecv_JumpPointNtf);
}

} // namespace CorvaGame
