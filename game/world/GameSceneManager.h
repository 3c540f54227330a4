#pragma once
// The scene manager on its slot, as far as the map entry and the objects in sight reach it: the loaded
// map's key name, the scene load, the jump points' shown states, the own role's new position and the
// items on the ground. Until the map change lands it loads nothing: a load takes the key and ends at
// once, and every call is kept in order so tests can read what the handlers asked. Main thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/app/Manager.h"

namespace NetworkProtocol
{
class ItemAppearNtf;
class ObjDisappearNtf;
} // namespace NetworkProtocol

namespace CorvaGame
{

class GameSceneManager : public Manager
{
public:
    const std::string& KeyName() const { return m_KeyName; }
    // Takes the map key and calls `end` (when given) as a finished load does.
    void LoadScene(const std::string& keyName, const std::function<void()>& end);
    void OnClearJumpPointState();
    void OnJumpPointNtf(uint16_t jumpPointId, bool show);
    void OnPlayerSelfAppear(int gridX, int gridY);
    void OnRecv_ItemAppearNtf(NetworkProtocol::ItemAppearNtf& protocol);
    void OnRecv_SceneItemDisappearNtf(NetworkProtocol::ObjDisappearNtf& protocol);

    // "LoadScene map_harbour", "OnJumpPointNtf 3 1", "OnPlayerSelfAppear 10 12", ... in call order.
    const std::vector<std::string>& Calls() const { return m_Calls; }

private:
    std::string m_KeyName;
    std::vector<std::string> m_Calls;
};

} // namespace CorvaGame
