#include "game/world/GameSceneManager.h"

#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

void GameSceneManager::LoadScene(const std::string& keyName, const std::function<void()>& end)
{
    m_Calls.push_back("LoadScene " + keyName);
    m_KeyName = keyName;
    if (end)
    {
        end();
    }
}

void GameSceneManager::OnClearJumpPointState()
{
    m_Calls.emplace_back("OnClearJumpPointState");
}

void GameSceneManager::OnJumpPointNtf(uint16_t jumpPointId, bool show)
{
    m_Calls.push_back("OnJumpPointNtf " + std::to_string(jumpPointId) + (show ? " 1" : " 0"));
}

void GameSceneManager::OnPlayerSelfAppear(int gridX, int gridY)
{
    m_Calls.push_back("OnPlayerSelfAppear " + std::to_string(gridX) + " " + std::to_string(gridY));
}

void GameSceneManager::OnRecv_ItemAppearNtf(NetworkProtocol::ItemAppearNtf& protocol)
{
    m_Calls.push_back("OnRecv_ItemAppearNtf " + std::to_string(protocol.item_guid));
}

void GameSceneManager::OnRecv_SceneItemDisappearNtf(NetworkProtocol::ObjDisappearNtf& protocol)
{
    m_Calls.push_back("OnRecv_SceneItemDisappearNtf " + std::to_string(protocol.obj_guid));
}

} // namespace CorvaGame
