#pragma once

#include "platform/engine/CameraProjection.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"

#include <array>
#include <string>
#include <utility>

namespace CorvaFramework
{

// Children of scene objects with a reset local transform and a chosen layer, components got or added,
// and the edges of what a camera sees. An object that is none or destroyed counts as none. Main thread.
class SceneCustomExtensions
{
public:
    using SceneObject = Platform::Engine::SceneObject;
    using Transform = Platform::Engine::Transform;
    using CameraProjection = Platform::Engine::CameraProjection;
    using Vector3 = Platform::Engine::Vector3;
    using Sides = std::array<Vector3, 4>;

    // The screen's width and height in pixels.
    static Platform::Engine::Vector2 screenSize();

    // A new empty object under `parent` at local position 0, no rotation and scale 1, on `layer`: -1 is
    // the parent's layer, any other value outside 0 to 31 leaves the default layer. Without a parent the
    // object stays an untouched root. `undo` has no effect.
    static SceneObject* AddChild(SceneObject* parent);
    static SceneObject* AddChild(SceneObject* parent, int layer);
    static SceneObject* AddChild(SceneObject* parent, bool undo);
    static SceneObject* AddChild(SceneObject* parent, bool undo, int layer);
    // A copy of `prefab` put under `parent` the same way; an unparented copy without a parent, none when
    // the copy fails.
    static SceneObject* AddChild(SceneObject* parent, const SceneObject* prefab);
    static SceneObject* AddChild(SceneObject* parent, const SceneObject* prefab, int layer);

    // The component T of a new child named `name`.
    template <class T>
    static T* AddChildAndComponent(SceneObject* parent, std::string name, bool undo = false);
    // The object's component T, added when it has none; none for no object.
    template <class T> static T* AddMissingComponent(SceneObject* go);

    // Left, top, right and bottom midpoints of the camera's view at `depth` (default: halfway between the
    // clip planes), in world space or in the local space of `relativeTo`. Every call writes the same
    // array and answers it: copy it to keep it.
    static Sides& GetSides(const CameraProjection& cam, const Transform* relativeTo = nullptr);
    static Sides& GetSides(const CameraProjection& cam, float depth, const Transform* relativeTo = nullptr);
    // Bottom-left, top-left, top-right and bottom-right corners, in the same shared array.
    static Sides& GetWorldCorners(const CameraProjection& cam, const Transform* relativeTo = nullptr);
    static Sides& GetWorldCorners(const CameraProjection& cam, float depth,
                                  const Transform* relativeTo = nullptr);

    SceneCustomExtensions() = delete;

private:
    static bool IsNone(const SceneObject* object) { return object == nullptr || !object->IsAlive(); }
    static SceneObject* PlaceUnder(SceneObject* parent, SceneObject* child, int layer);
    static float MidDepth(const CameraProjection& cam);
    static Sides& Frame(const CameraProjection& cam, float depth, const Transform* relativeTo, bool corners);

    static Sides mSides;
};

template <class T>
T* SceneCustomExtensions::AddChildAndComponent(SceneObject* parent, std::string name, bool undo)
{
    SceneObject* child = AddChild(parent, undo);
    child->SetName(std::move(name));
    return AddMissingComponent<T>(child);
}

template <class T> T* SceneCustomExtensions::AddMissingComponent(SceneObject* go)
{
    return IsNone(go) ? nullptr : go->GetOrAddComponent<T>();
}

} // namespace CorvaFramework
