#pragma once

#include "platform/engine/EventHandlers.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Platform::Engine
{
class BaseRaycaster;
class Camera;
} // namespace Platform::Engine

namespace Platform::Testkit
{

// Where a world action went: the screen point used and everything the event system's ray cast found
// there when the action began, front first (screen-space UI, then the ray casters' hits by their order).
struct WorldHit
{
    Engine::Vector2 point;
    std::vector<Engine::RaycastResult> hits;

    // The front hit's object (what takes the pointer) and its ray caster; empty when nothing is there
    // (and the ray caster empty for the screen-space UI).
    Engine::SceneObject* Topmost() const;
    Engine::BaseRaycaster* Module() const;
    // The object itself (or something inside it) is what the pointer reached.
    bool Reached(const Engine::SceneObject& object) const;
};

// Drives touches on the 3D scene and world-space canvases the way a player does: a screen point (given,
// or a world point or a world-canvas element seen through its camera) goes through the pointer path of
// the event system, whose ray cast reaches the screen-space UI first, then colliders and world canvases
// through the ray casters of their cameras. A tap or hold is a finger on the touch screen, so the client's
// own touch readers see it as well as the event system the engine hands it to. Frames run
// (EngineInstance::Step) until the input has been processed; handlers are never called directly. Main
// thread, between frames.
class WorldDriver
{
public:
    // A world point's screen point through the camera.
    static Engine::Vector2 ScreenPoint(const Engine::Camera& camera, Engine::Vector3 worldPoint);
    // Where the camera's pointer ray through a screen point meets the level plane at `height`: what the
    // camera shows on that ground at the point. None when the ray runs along the plane or leaves it
    // behind.
    static std::optional<Engine::Vector3> GroundPoint(const Engine::Camera& camera, Engine::Vector2 point,
                                                      float height);
    // The first enabled camera, in drawing order, whose object carries the tag; none without one.
    static Engine::Camera* TaggedCamera(std::string_view tag);
    // The screen point of the centre of a UI element (a UI path as UiDriver takes it), through its world
    // canvas's camera; a screen-space element's is its own. Throws UiPathError as UiDriver::Find.
    static Engine::Vector2 ElementScreenPoint(std::string_view path);

    // What a ray cast at the point finds now.
    static WorldHit Aim(Engine::Vector2 point);
    // A touch (finger 0): down in one frame, lifted in the next.
    static WorldHit Tap(Engine::Vector2 point);
    static WorldHit Tap(const Engine::Camera& camera, Engine::Vector3 worldPoint);
    static WorldHit TapElement(std::string_view path);
    // A touch held still: down, frames until `seconds` of unscaled time have passed since the press,
    // lifted in the next frame. Throws std::logic_error when frames do not move the unscaled time.
    static WorldHit Hold(Engine::Vector2 point, double seconds);
    // A mouse click (pointer -1): press and release in one frame.
    static WorldHit Click(Engine::Vector2 point);

    WorldDriver() = delete;
};

} // namespace Platform::Testkit
