#pragma once
// A 3D scene for ray-cast tests: a camera at the origin looking along +z with its collider ray caster,
// boxes that count their clicks, and a quad mesh.

#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ColliderRaycaster.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/SceneObject.h"

#include <memory>
#include <string>

namespace CorvaTest
{

// Counts the clicks its object takes.
class ClickCounter : public Platform::Engine::Behaviour, public Platform::Engine::IPointerClickHandler
{
public:
    int clicks = 0;
    void OnPointerClick(Platform::Engine::PointerEventData&) override { ++clicks; }
};

inline Platform::Engine::Camera* NewCamera(const std::string& name = "MainCamera")
{
    Platform::Engine::SceneObject* object = Platform::Engine::SceneObject::Create(name);
    auto* camera = object->AddComponent<Platform::Engine::Camera>();
    object->AddComponent<Platform::Engine::ColliderRaycaster>();
    return camera;
}

inline Platform::Engine::SceneObject* NewBox(const std::string& name, Platform::Engine::Vector3 position)
{
    Platform::Engine::SceneObject* object = Platform::Engine::SceneObject::Create(name);
    object->GetTransform().SetPosition(position);
    object->AddComponent<Platform::Engine::BoxCollider>();
    object->AddComponent<ClickCounter>();
    return object;
}

// A unit quad in the xy plane, facing -z (toward a camera behind it).
inline std::shared_ptr<Platform::Engine::Mesh> QuadMesh()
{
    auto mesh = std::make_shared<Platform::Engine::Mesh>("Quad");
    mesh->SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}});
    mesh->SetTriangles({0, 3, 1, 3, 0, 2}, 0);
    return mesh;
}

inline int Clicks(const Platform::Engine::SceneObject* object)
{
    return object->GetComponent<ClickCounter>()->clicks;
}

} // namespace CorvaTest
