#include "game/role/RoleModel.h"

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/GameMessageIds.h"
#include "game/app/Managers.h"
#include "game/role/Role.h"
#include "game/world/GameScene.h"
#include "game/world/GameSceneManager.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

void RoleModel::OnPlayerAppear(const NetworkProtocol::PlayerAppearNtf& protocol)
{
    if (Host() == nullptr || !Host()->IsSelf())
    {
        return;
    }
    m_HasServerTile = true;
    m_ServerX = protocol.dst_x;
    m_ServerRow = protocol.dst_y;
    SetUpdateMode(UpdateType::Normal);
    TryPlaceSelf();
}

void RoleModel::OnUpdate()
{
    TryPlaceSelf();
}

void RoleModel::TryPlaceSelf()
{
    GameSceneManager* scene = Managers::Scene();
    if (!m_HasServerTile || scene == nullptr || scene->Scene() == nullptr)
    {
        return;
    }
    using SceneState = SceneDefine::SceneState;
    const SceneState state = scene->State();
    if (state != SceneState::LoadBaseScene && state != SceneState::LoadFirstView &&
        state != SceneState::Running)
    {
        return;
    }
    m_HasServerTile = false;
    SetUpdateMode(UpdateType::Not);
    SetGrid(m_ServerX, scene->Scene()->LogicSizeZ() - 1 - m_ServerRow);
    if (CorvaFramework::Kernels::Modules() != nullptr)
    {
        if (CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message())
        {
            bus->Send(GM::SelfSetGrid);
        }
    }
}

} // namespace CorvaGame
