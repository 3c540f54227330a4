/*
 * Copies the fight's command queue into public fields each frame while debug mode is on.
 */
#include "game/debug/FightTest.h"

#include "framework/kernel/DebugMode.h"
#include "game/fight/ClientCmd.h"
#include "game/fight/FightDataManager.h"

namespace CorvaGame
{

void FightTest::Update()
{
    if (!CorvaFramework::DebugMode::IsOn())
    {
        return;
    }
    const auto& queue = FightDataManager::Instance().ActionCtrls();
    m_ActionCtrls.clear();
    for (const auto& control : queue)
    {
        // A control that is no ClientCmdBase becomes a null entry, so indices still match the
        // queue's.
        m_ActionCtrls.push_back(dynamic_cast<const ClientCmdBase*>(control.get()));
    }
    lastValue1 = static_cast<int32_t>(queue.size());
}

} // namespace CorvaGame
