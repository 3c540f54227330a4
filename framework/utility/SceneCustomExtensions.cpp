/*
 * Makes child objects under a parent and computes four points that frame a camera's view. The
 * AddChild overloads narrow down to two, which create or copy an object and hand it to PlaceUnder
 * for parenting, transform reset and layer. The GetSides and GetWorldCorners overloads all end in
 * Frame, differing in the depth and in the set of viewport points. Frame writes its result into
 * one static array, so a later call overwrites what an earlier one returned.
 */
#include "framework/utility/SceneCustomExtensions.h"

#include "platform/engine/Instantiate.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/math/Mathf.h"

#include <cstdint>

namespace CorvaFramework
{

using Platform::Engine::Mathf;
using Platform::Engine::Quaternion;
using Platform::Engine::Vector2;

namespace
{

// The engine's default for an object made without a name.
constexpr const char* kNewObjectName = "New Scene Object";
// Lies outside 0 to 31, so it cannot collide with a layer that PlaceUnder accepts.
constexpr int kParentLayer = -1;

bool IsOddPixelCount(float size)
{
    // Rounding comes before the cast because a plain cast would truncate 1078.9999 to 1078 and
    // turn an odd size even.
    return static_cast<std::int64_t>(Mathf::Round(size)) % 2 != 0;
}

} // namespace

// Shared by sides and corners alike: a reference kept from GetSides shows corner points after
// GetWorldCorners has run.
SceneCustomExtensions::Sides SceneCustomExtensions::mSides{};

Vector2 SceneCustomExtensions::screenSize()
{
    return {static_cast<float>(Platform::Engine::Screen::Width()),
            static_cast<float>(Platform::Engine::Screen::Height())};
}

SceneCustomExtensions::SceneObject* SceneCustomExtensions::AddChild(SceneObject* parent)
{
    return AddChild(parent, false, kParentLayer);
}

SceneCustomExtensions::SceneObject* SceneCustomExtensions::AddChild(SceneObject* parent, int layer)
{
    return AddChild(parent, false, layer);
}

SceneCustomExtensions::SceneObject* SceneCustomExtensions::AddChild(SceneObject* parent, bool undo)
{
    return AddChild(parent, undo, kParentLayer);
}

SceneCustomExtensions::SceneObject* SceneCustomExtensions::AddChild(SceneObject* parent, bool, int layer)
{
    // The object is created before the parent is looked at, so a missing parent still yields an
    // object.
    return PlaceUnder(parent, SceneObject::Create(kNewObjectName), layer);
}

SceneCustomExtensions::SceneObject* SceneCustomExtensions::AddChild(SceneObject* parent,
                                                                    const SceneObject* prefab)
{
    return AddChild(parent, prefab, kParentLayer);
}

SceneCustomExtensions::SceneObject* SceneCustomExtensions::AddChild(SceneObject* parent,
                                                                    const SceneObject* prefab, int layer)
{
    return PlaceUnder(parent, Platform::Engine::Instantiate(prefab), layer);
}

SceneCustomExtensions::SceneObject* SceneCustomExtensions::PlaceUnder(SceneObject* parent, SceneObject* child,
                                                                      int layer)
{
    // The child is tested first because a failed copy arrives here as null and is passed on as
    // null. With no live parent the child returns before its transform or layer is touched.
    if (child == nullptr || IsNone(parent))
    {
        return child;
    }
    Transform& transform = child->GetTransform();
    transform.SetParent(&parent->GetTransform(), false);
    // The local values are written after parenting, so they are relative to the new parent.
    transform.SetLocalPosition(Vector3::zero());
    transform.SetLocalRotation(Quaternion::identity());
    transform.SetLocalScale(Vector3::one());
    // This test has to precede the range check, which would reject -1 as well. Layer 5 is applied
    // as given, while 32 returns the child already parented and reset but with its layer
    // unchanged.
    if (layer == kParentLayer)
    {
        layer = parent->Layer();
    }
    else if (layer < 0 || layer > 31)
    {
        return child;
    }
    child->SetLayer(layer);
    return child;
}

float SceneCustomExtensions::MidDepth(const CameraProjection& cam)
{
    // Clip planes at 1 and 101 give a depth of 51.
    return Mathf::Lerp(cam.nearClipPlane, cam.farClipPlane, 0.5f);
}

SceneCustomExtensions::Sides& SceneCustomExtensions::GetSides(const CameraProjection& cam,
                                                              const Transform* relativeTo)
{
    return Frame(cam, MidDepth(cam), relativeTo, false);
}

SceneCustomExtensions::Sides& SceneCustomExtensions::GetSides(const CameraProjection& cam, float depth,
                                                              const Transform* relativeTo)
{
    return Frame(cam, depth, relativeTo, false);
}

SceneCustomExtensions::Sides& SceneCustomExtensions::GetWorldCorners(const CameraProjection& cam,
                                                                     const Transform* relativeTo)
{
    return Frame(cam, MidDepth(cam), relativeTo, true);
}

SceneCustomExtensions::Sides& SceneCustomExtensions::GetWorldCorners(const CameraProjection& cam, float depth,
                                                                     const Transform* relativeTo)
{
    return Frame(cam, depth, relativeTo, true);
}

// Computes the four points in world space first and converts them to the space of relativeTo last.
// Both point tables have as many entries as mSides, which is what lets one index run over both.
SceneCustomExtensions::Sides& SceneCustomExtensions::Frame(const CameraProjection& cam, float depth,
                                                           const Transform* relativeTo, bool corners)
{
    // Viewport points of the side midpoints and of the corners, in result order.
    static constexpr Vector2 kSides[] = {{0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}, {0.5f, 0.0f}};
    static constexpr Vector2 kCorners[] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    const Vector2* viewport = corners ? kCorners : kSides;
    if (cam.orthographic)
    {
        const float s = cam.orthographicSize;
        const Vector2 screen = screenSize();
        // Width over height of the area the camera draws to: a 1920 by 1080 screen with a rect of
        // width 0.5 and height 1 gives 1.778 * 0.5 = 0.889.
        const float aspect = (screen.x / screen.y) * (cam.rect.width / cam.rect.height);
        const Transform* view = cam.ViewTransform();
        // Without a view transform the camera counts as standing unrotated at the origin.
        const Quaternion q = view != nullptr ? view->Rotation() : Quaternion::identity();
        Vector3 p = view != nullptr ? view->Position() : Vector3::zero();
        // Half-pixel alignment of the midpoints on odd screen sizes.
        if (!corners && IsOddPixelCount(screen.x))
        {
            p.x -= 1.0f / screen.x;
        }
        if (!corners && IsOddPixelCount(screen.y))
        {
            p.y += 1.0f / screen.y;
        }
        for (std::size_t i = 0; i < mSides.size(); ++i)
        {
            // Maps viewport 0..1 to -1..1 and scales by the half extents. With s = 5 and aspect
            // 1.6, the left midpoint (0, 0.5) becomes (-8, 0, depth) in camera space.
            const Vector3 offset{(viewport[i].x * 2.0f - 1.0f) * s * aspect,
                                 (viewport[i].y * 2.0f - 1.0f) * s, depth};
            // Rotation applies to the offset alone; adding p first would swing the camera's
            // position around the origin.
            mSides[i] = q * offset + p;
        }
    }
    else
    {
        for (std::size_t i = 0; i < mSides.size(); ++i)
        {
            mSides[i] = cam.ViewportToWorldPoint({viewport[i].x, viewport[i].y, depth});
        }
    }
    // A destroyed relativeTo is ignored like a null one, and the points then stay in world space.
    if (relativeTo != nullptr && relativeTo->GetSceneObject().IsAlive())
    {
        for (Vector3& point : mSides)
        {
            point = relativeTo->InverseTransformPoint(point);
        }
    }
    return mSides;
}

} // namespace CorvaFramework
