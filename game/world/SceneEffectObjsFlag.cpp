/*
 * Holds the current effect marker in one class-wide pointer; a destroyed marker clears it only
 * while it is still the current one, so a newer marker stays published.
 */
#include "game/world/SceneEffectObjsFlag.h"

#include "framework/base/ClassStatic.h"

namespace CorvaGame
{

namespace
{

SceneEffectObjsFlag*& Current()
{
    return CorvaFramework::ClassStatic<SceneEffectObjsFlag*, SceneEffectObjsFlag>();
}

} // namespace

SceneEffectObjsFlag* SceneEffectObjsFlag::Instance()
{
    return Current();
}

void SceneEffectObjsFlag::SetInstance(SceneEffectObjsFlag* flag)
{
    Current() = flag;
}

void SceneEffectObjsFlag::OnDestroy()
{
    if (Current() == this)
    {
        Current() = nullptr;
    }
}

} // namespace CorvaGame
