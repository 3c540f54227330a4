#pragma once
// A behaviour that testers place in a scene to show a bout number and a count-down text over the screen
// centre with the immediate-mode GUI, in debug mode only. Nothing in the client writes TurnCount or
// CountDown; whoever places it sets them. Main thread.

#include <cstdint>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ImmediateGUI.h"

namespace CorvaGame
{

class ShowFightInfo : public Platform::Engine::Behaviour
{
public:
    bool IsShowCountDown = true;
    int32_t TurnCount = 0;
    std::string CountDown;

    const Platform::Engine::GUIStyle& TurnCountStyle() const { return m_TextStyleTurnCount; }
    const Platform::Engine::GUIStyle& CountdownStyle() const { return m_TextStyleCountdown; }

protected:
    void Start() override;
    void OnGUI() override;

private:
    Platform::Engine::GUIStyle m_TextStyleTurnCount;
    Platform::Engine::GUIStyle m_TextStyleCountdown;
};

} // namespace CorvaGame
