#pragma once
// The materials a preview turns to its own shaders: every shared material below a scene object, the
// children's first, then the object's sprite mesh's, then its renderers'.
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SpriteMeshComponent.h"

namespace CorvaFramework
{

template <class Visit> void ForEachPreviewMaterial(Platform::Engine::SceneObject* go, const Visit& visit)
{
    if (go == nullptr)
    {
        return;
    }
    for (std::size_t i = 0; i < go->ChildCount(); ++i)
    {
        ForEachPreviewMaterial(go->Child(i), visit);
    }
    if (const auto* spriteMesh = go->GetComponent<Platform::Engine::SpriteMeshComponent>())
    {
        for (const auto& material : spriteMesh->SharedMaterials())
        {
            visit(material.get());
        }
    }
    for (auto* renderer : go->GetComponents<Platform::Engine::Renderer>())
    {
        for (const auto& material : renderer->SharedMaterials())
        {
            visit(material.get());
        }
    }
}

} // namespace CorvaFramework
