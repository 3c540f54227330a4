#pragma once
// What the role model's source files share: scene-object walks and the scene's readiness for a grid.

#include "game/role/core/RoleNeighbours.h"
#include "game/role/base/RoleUtility.h"
#include "game/world/scene/SceneDefine.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace CorvaGame::RoleModelParts
{

// Depth first from `go`, inactive objects included.
template <class T> T* FirstBelow(Platform::Engine::SceneObject* go)
{
    if (go == nullptr)
    {
        return nullptr;
    }
    if (T* own = go->GetComponent<T>())
    {
        return own;
    }
    for (std::size_t i = 0; i < go->ChildCount(); ++i)
    {
        if (T* found = FirstBelow<T>(go->Child(i)))
        {
            return found;
        }
    }
    return nullptr;
}

template <class Out> struct CollectedComponent;
template <class T> struct CollectedComponent<T*>
{
    using type = T;
};
template <class T> struct CollectedComponent<Platform::Engine::ObjectRef<T>>
{
    using type = T;
};

// Every component of the list's kind at and below `go`, depth first; the list holds pointers or
// references.
template <class Out> void CollectBelow(Platform::Engine::SceneObject* go, std::vector<Out>& out)
{
    if (go == nullptr)
    {
        return;
    }
    for (auto* component : go->GetComponents<typename CollectedComponent<Out>::type>())
    {
        out.emplace_back(component);
    }
    for (std::size_t i = 0; i < go->ChildCount(); ++i)
    {
        CollectBelow(go->Child(i), out);
    }
}

// Hangs `go` under `parent` with no offset, no turn and unit scale, on `layer` with all below it.
inline void Hang(Platform::Engine::SceneObject* go, Platform::Engine::SceneObject* parent, int32_t layer)
{
    if (go == nullptr || parent == nullptr)
    {
        return;
    }
    Platform::Engine::Transform& transform = go->GetTransform();
    transform.SetParent(&parent->GetTransform(), false);
    transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
    transform.SetLocalRotation(Platform::Engine::Quaternion::identity());
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
    RoleUtility::SetLayerBelow(go, layer);
}

// The node a path names below `go`: "/" is `go` itself.
inline Platform::Engine::SceneObject* NodeAt(Platform::Engine::SceneObject* go, const std::string& path)
{
    if (go == nullptr || path.empty())
    {
        return nullptr;
    }
    return path == "/" ? go : go->FindChild(path);
}

// Every piece between separators, empty ones kept.
inline std::vector<std::string> SplitKeep(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t at = text.find(separator, start);
        parts.emplace_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
        {
            return parts;
        }
        start = at + 1;
    }
}

inline bool SceneTakesGrid()
{
    using State = SceneDefine::SceneState;
    const State state = RoleNeighbours::Current().SceneState();
    return state > State::LoadConfig && state < State::Unload;
}

} // namespace CorvaGame::RoleModelParts
