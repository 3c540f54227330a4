#pragma once
// A game client that answers it is in the game and does nothing else, for managers that ask before
// they act.

#include "framework/kernel/AppServices.h"

namespace CorvaTest
{

struct InGameClient final : CorvaFramework::IGameClient
{
    void Update() override {}
    void Start() override {}
    void Release() override {}
    void ExitClient() override {}
    bool IsInGame() const override { return true; }
};

} // namespace CorvaTest
