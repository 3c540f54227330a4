/*
 * Keeps one class-wide pointer to the current flag, set by Awake or SetInstance.
 */
#include "game/world/SceneDynamicObjsFlag.h"

#include "framework/base/ClassStatic.h"

namespace CorvaGame
{

namespace
{

SceneDynamicObjsFlag*& Current()
{
    return CorvaFramework::ClassStatic<SceneDynamicObjsFlag*, SceneDynamicObjsFlag>();
}

} // namespace

SceneDynamicObjsFlag* SceneDynamicObjsFlag::Instance()
{
    return Current();
}

void SceneDynamicObjsFlag::SetInstance(SceneDynamicObjsFlag* flag)
{
    Current() = flag;
}

void SceneDynamicObjsFlag::Awake()
{
    Current() = this;
}

void SceneDynamicObjsFlag::OnDestroy()
{
    // Only the current flag clears the pointer; an older one destroyed late must not unpublish its
    // successor.
    if (Current() == this)
    {
        Current() = nullptr;
    }
}

} // namespace CorvaGame
