/*
 * Shows the target, or its own object when none is set, and hides it after the delay if it still
 * exists.
 */
#include "framework/model/DelayShowActive.h"

namespace CorvaFramework
{

void DelayShowActive::Start()
{
    if (target.Get() == nullptr)
    {
        target = &GetSceneObject();
    }
    target.Get()->SetActive(true);
    Invoke("DelayFunc", [this] { DelayFunc(); }, delayTime);
}

void DelayShowActive::DelayFunc()
{
    if (Platform::Engine::SceneObject* go = target.Get())
    {
        go->SetActive(false);
    }
}

} // namespace CorvaFramework
