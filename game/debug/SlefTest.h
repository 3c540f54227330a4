#pragma once
// A behaviour that testers place in a scene on a device: button "A" sends the game-master command set
// on it, and the keys J, I and K put the team or fight tag on every role's name plate with a chat bubble
// over the own role, Space shows the command in a label of its own window. Nothing else refers to it.
// Main thread.

#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/math/Rect.h"

namespace CorvaFramework
{
class GUIRichText;
}

namespace CorvaGame
{

class SlefTest : public Platform::Engine::Behaviour
{
public:
    Platform::Engine::Rect rc1{0, 0, 500, 150};
    Platform::Engine::Rect rc2{600, 0, 300, 150};
    Platform::Engine::Rect rc5{1000, 0, 300, 150};
    std::shared_ptr<CorvaFramework::GUIRichText> text;
    // The game-master command and its parameter, set where the behaviour is placed.
    std::string cmd;
    std::string param;

protected:
    void Start() override {}
    void Update() override;
    void OnGUI() override;

private:
    void MarkRoles(bool team, bool fight);
    void ShowCommand();
};

// Placed in a scene with a text set there and never read.
class TempTest : public Platform::Engine::Behaviour
{
public:
    std::string Data;
};

} // namespace CorvaGame
