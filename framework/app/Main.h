#pragma once
// The entry behaviour of the first scene: starts the client, drives the application object once a
// frame, and passes focus changes and the application's quit on.

#include "platform/engine/Behaviour.h"

namespace CorvaFramework
{

class Main : public Platform::Engine::Behaviour
{
protected:
    // The start-up road: crash reporter, survive scene loads, the splash, then GameApp.StartUp.
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    void SetUpCrashReporter();
};

} // namespace CorvaFramework
