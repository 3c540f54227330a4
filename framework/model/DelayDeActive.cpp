/*
 * Hides the target, or its own object when none is set, and shows it after the delay if it still
 * exists.
 */
#include "framework/model/DelayDeActive.h"

namespace CorvaFramework
{

void DelayDeActive::Start()
{
    if (target.Get() == nullptr)
    {
        target = &GetSceneObject();
    }
    target.Get()->SetActive(false);
    Invoke("DelayFunc", [this] { DelayFunc(); }, delayTime);
}

void DelayDeActive::DelayFunc()
{
    if (Platform::Engine::SceneObject* go = target.Get())
    {
        go->SetActive(true);
    }
}

} // namespace CorvaFramework
