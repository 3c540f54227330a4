/*
 * Keeps one process-wide, non-owning pointer to the current scene, null until it is set; the
 * callback registered with ClassState on first use makes it null again.
 */
#include "game/world/scene/GameSceneSlot.h"

#include "framework/base/ClassState.h"

namespace CorvaGame
{

namespace
{

GameScene*& Slot()
{
    static GameScene* current = nullptr;
    static const bool registered = [] {
        CorvaFramework::ClassState::Register([] { current = nullptr; });
        return true;
    }();
    (void)registered;
    return current;
}

} // namespace

GameScene* GameSceneSlot::Current()
{
    return Slot();
}

void GameSceneSlot::SetCurrent(GameScene* scene)
{
    Slot() = scene;
}

} // namespace CorvaGame
