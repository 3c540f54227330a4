/*
 * Settles the target at start, first by path and then by falling back to its own object, applies
 * the first state, and has a timed call apply the opposite if the target still exists.
 */
#include "framework/model/DelayActiveSwitch.h"

namespace CorvaFramework
{

void DelayActiveSwitch::Start()
{
    if (target.Get() == nullptr && !targetPath.empty())
    {
        target = GetSceneObject().FindChild(targetPath);
    }
    if (target.Get() == nullptr)
    {
        target = &GetSceneObject();
    }
    target.Get()->SetActive(m_ShowFirst);
    Invoke("DelayFunc", [this] { DelayFunc(); }, delayTime);
}

void DelayActiveSwitch::DelayFunc()
{
    if (Platform::Engine::SceneObject* go = target.Get())
    {
        go->SetActive(!m_ShowFirst);
    }
}

} // namespace CorvaFramework
