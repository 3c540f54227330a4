/*
 * Aims at screen points and sends touches or clicks there, with conversions from world points and
 * UI paths. The Tap overloads and TapElement end in the same point-based Tap. Each action records
 * its ray cast before queuing input, so the WorldHit shows what lay under the pointer before
 * handlers could change the scene.
 */
#include "platform/testkit/WorldDriver.h"

#include "platform/engine/BaseRaycaster.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransformUtility.h"
#include "platform/engine/Time.h"
#include "platform/testkit/UiDriver.h"

#include <cmath>
#include <stdexcept>

namespace Platform::Testkit
{

using Engine::EngineInstance;
using Engine::EventSystem;
using Engine::SceneObject;
using Engine::TouchPhase;
using Engine::Vector2;
using Engine::Vector3;

namespace
{

// A touch's finger: the first one, as a player's single tap.
constexpr int Finger = 0;

void Step()
{
    EngineInstance::Get().Step();
}

} // namespace

SceneObject* WorldHit::Topmost() const
{
    return hits.empty() ? nullptr : hits.front().sceneObject.Get();
}

Engine::BaseRaycaster* WorldHit::Module() const
{
    return hits.empty() ? nullptr : hits.front().module.Get();
}

bool WorldHit::Reached(const SceneObject& object) const
{
    // Starts at the front hit only; an object lying behind another one does not count as reached.
    for (const SceneObject* at = Topmost(); at != nullptr; at = at->Parent())
    {
        if (at == &object)
        {
            return true;
        }
    }
    return false;
}

Vector2 WorldDriver::ScreenPoint(const Engine::Camera& camera, Engine::Vector3 worldPoint)
{
    return Engine::RectTransformUtility::WorldToScreenPoint(&camera, worldPoint);
}

std::optional<Vector3> WorldDriver::GroundPoint(const Engine::Camera& camera, Vector2 point, float height)
{
    const Engine::Ray ray = camera.ScreenPointToRay(Vector3(point));
    // A nearly level ray would make the division below blow up.
    if (std::fabs(ray.direction.y) < 1e-6f)
    {
        return std::nullopt;
    }
    // From a camera at height 10 with direction y -0.5, ground 0 lies at (0 - 10) / -0.5 = 20
    // along the ray; with +0.5 the result is -20, behind the camera, and is refused.
    const float distance = (height - ray.origin.y) / ray.direction.y;
    // Written as a negated comparison so that NaN is refused as well.
    if (!(distance >= 0.0f) || !std::isfinite(distance))
    {
        return std::nullopt;
    }
    return ray.GetPoint(distance);
}

Engine::Camera* WorldDriver::TaggedCamera(std::string_view tag)
{
    for (Engine::Camera* camera : Engine::Camera::AllCameras())
    {
        if (camera->GetSceneObject().HasTag(tag))
        {
            return camera;
        }
    }
    return nullptr;
}

Vector2 WorldDriver::ElementScreenPoint(std::string_view path)
{
    return Engine::RectTransformUtility::ScreenPointOf(*UiDriver::Find(path).GetRectTransform());
}

WorldHit WorldDriver::Aim(Vector2 point)
{
    return {point, EventSystem::Current().RaycastAll(point)};
}

WorldHit WorldDriver::Tap(Vector2 point)
{
    WorldHit hit = Aim(point);
    Engine::Input::QueueTouch(Finger, point, TouchPhase::Began);
    Step();
    Engine::Input::QueueTouch(Finger, point, TouchPhase::Ended);
    Step();
    return hit;
}

WorldHit WorldDriver::Tap(const Engine::Camera& camera, Engine::Vector3 worldPoint)
{
    return Tap(ScreenPoint(camera, worldPoint));
}

WorldHit WorldDriver::TapElement(std::string_view path)
{
    return Tap(ElementScreenPoint(path));
}

WorldHit WorldDriver::Hold(Vector2 point, double seconds)
{
    WorldHit hit = Aim(point);
    Engine::Input::QueueTouch(Finger, point, TouchPhase::Began);
    Step();
    // The clock starts after the press frame, so that frame does not count towards the hold.
    const double pressed = Engine::Time::UnscaledTime();
    double before = pressed;
    // With frames of 0.25 s, a hold of 0.6 s runs three of them, ending at 0.75 s. Zero or
    // negative seconds run none, which makes the hold as short as a Tap.
    while (Engine::Time::UnscaledTime() - pressed < seconds)
    {
        Step();
        const double now = Engine::Time::UnscaledTime();
        // If the unscaled time stood still, the loop condition could never become false, so the
        // loop throws instead of running forever.
        if (!(now > before))
        {
            throw std::logic_error("WorldDriver::Hold: frames do not move the unscaled time");
        }
        before = now;
    }
    Engine::Input::QueueTouch(Finger, point, TouchPhase::Ended);
    Step();
    return hit;
}

WorldHit WorldDriver::Click(Vector2 point)
{
    WorldHit hit = Aim(point);
    EventSystem& events = EventSystem::Current();
    // Press and release are queued together, so one frame processes both.
    events.QueuePointerDown(point);
    events.QueuePointerUp(point);
    Step();
    return hit;
}

} // namespace Platform::Testkit
