#pragma once
// Turns the device's back key (the engine's escape key) into the quit question.

#include <functional>

#include "framework/kernel/Module.h"

namespace CorvaFramework
{

class InputModule : public Module
{
public:
    static constexpr ModuleAttribute Attribute{ModuleType::InputModule};
    ModuleType Type() const override { return ModuleType::InputModule; }

    // Called when the back key goes down; set to the module's quit handler by its initialisation.
    std::function<void()> quitEvent;

protected:
    bool OnInitialization() override;
    void OnUpdate() override;

private:
    // Hands the request to the channel's SDK, or closes the quit question, or asks it.
    void OnApplicationQuit();
};

} // namespace CorvaFramework
