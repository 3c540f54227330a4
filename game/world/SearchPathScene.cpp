/*
 * Holds one static, non-owning pointer to the scene the path search reads; SetCurrent fills it,
 * and a callback registered with ClassState at first use sets it to null.
 */
#include "game/world/SearchPathScene.h"

#include "framework/base/ClassState.h"

namespace CorvaGame
{

namespace
{

SearchPathScene*& CurrentSlot()
{
    static SearchPathScene* current = nullptr;
    static const bool registered = [] {
        CorvaFramework::ClassState::Register([] { current = nullptr; });
        return true;
    }();
    (void)registered;
    return current;
}

} // namespace

SearchPathScene* SearchPathScene::Current()
{
    return CurrentSlot();
}

void SearchPathScene::SetCurrent(SearchPathScene* scene)
{
    CurrentSlot() = scene;
}

} // namespace CorvaGame
