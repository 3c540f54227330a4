#pragma once

#include "platform/engine/EventHandlers.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/math/Vector2.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace Platform::Testkit
{

// A UI path that names no usable element: missing, inactive, or without a rect transform.
class UiPathError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Where an action went: the element the path named, the screen point used, and the topmost object the
// event system's ray cast found there (which may be another element covering the named one).
struct UiHit
{
    Engine::ObjectRef<Engine::SceneObject> element;
    Engine::Vector2 point;
    Engine::ObjectRef<Engine::SceneObject> topmost;

    // The named element itself (or something inside it) is what the pointer reached.
    bool ReachedElement() const;
};

// Drives the current engine's UI the way a player does, for tests and the client's own tools: every
// action resolves a UI path ("Canvas/Window/Button": a root object, then children by name) to the centre
// of the element's rectangle on the screen, queues pointer or text input there for the event system, and
// runs frames (EngineInstance::Step) until it has been processed. Handlers are never called directly:
// what the player would hit (the topmost ray-cast target at that point) gets the events. Main thread,
// between frames; throws UiPathError for a path that names no usable element.
class UiDriver
{
public:
    // The element, active in the hierarchy and with a rect transform.
    static Engine::SceneObject& Find(std::string_view path);
    // The centre of the element's rectangle in screen pixels.
    static Engine::Vector2 ScreenPoint(std::string_view path);

    // A mouse click: press and release in one frame.
    static UiHit Click(std::string_view path);
    // A touch: press in one frame, release in the next.
    static UiHit Tap(std::string_view path);
    // Press at the element, `steps` moves (one frame each) along `delta` pixels, release at the end.
    static UiHit Drag(std::string_view path, Engine::Vector2 delta, int steps = 4);
    static UiHit Scroll(std::string_view path, Engine::Vector2 delta);
    // Clicks the element (which selects it) and types the text in the next frame.
    static UiHit Type(std::string_view path, std::string_view text);
    // Moves the mouse over the element without pressing.
    static UiHit Hover(std::string_view path);
    // Navigation and the submit and cancel keys for the selected element, processed in one frame.
    static void Navigate(Engine::MoveDirection direction);
    static void Submit();
    static void Cancel();

    // The UI trees of the root canvases, one element a line: name, screen rectangle, active state and what
    // each component shows of itself (passwords masked).
    static std::string Dump();

    UiDriver() = delete;
};

} // namespace Platform::Testkit
