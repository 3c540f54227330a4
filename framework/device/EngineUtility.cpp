/*
 * Stateless helpers that act directly on live engine objects; the two layer setters walk the
 * transform tree by recursion, so a deeper hierarchy means a deeper call stack.
 */
#include "framework/device/EngineUtility.h"

#include "framework/log/CDebug.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneObject.h"

namespace CorvaFramework
{

using namespace Platform::Engine;

std::shared_ptr<AsyncOperation> EngineUtility::UnloadUnusedAssets()
{
    CDebug::LogWarning("unloadunuse");
    return Application::UnloadUnusedAssets();
}

void EngineUtility::Identity(SceneObject& go)
{
    Transform& transform = go.GetTransform();
    transform.SetPosition(Vector3::zero());
    // For an object with a parent the local writes, coming last, decide: it ends at its parent's
    // origin, not the world's.
    transform.SetLocalPosition(Vector3::zero());
    transform.SetRotation(Quaternion::identity());
    transform.SetLocalRotation(Quaternion::identity());
    transform.SetLocalScale(Vector3::one());
}

void EngineUtility::SetChildLayer(Transform& t, int32_t layer)
{
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
    {
        Transform* child = t.GetChild(i);
        child->GetSceneObject().SetLayer(layer);
        SetChildLayer(*child, layer);
    }
}

void EngineUtility::SetChildLayer(Transform& t, int32_t layer, int32_t ignoreLayer)
{
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
    {
        Transform* child = t.GetChild(i);
        if (child->GetSceneObject().Layer() == ignoreLayer)
        {
            continue;
        }
        child->GetSceneObject().SetLayer(layer);
        // This calls the overload without ignoreLayer: with ignoreLayer 5, a grandchild on layer 5
        // is still changed.
        SetChildLayer(*child, layer);
    }
}

} // namespace CorvaFramework
