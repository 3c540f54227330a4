/*
 * Turns UI paths into pointer input and steps the engine to have it processed. Pointer actions go
 * through Aim first, which finds the element, takes its centre and ray casts there, so a bad path
 * throws before anything is queued. The returned UiHit therefore describes the screen before the
 * action, not after its handlers ran. Navigate, Submit and Cancel take no path and depend on what
 * an earlier action left selected.
 */
#include "platform/testkit/UiDriver.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/ComponentDump.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"

#include <algorithm>
#include <cmath>

namespace Platform::Testkit
{

using Engine::EngineInstance;
using Engine::EventSystem;
using Engine::ObjectRef;
using Engine::SceneObject;
using Engine::Vector2;

namespace
{

// Gives the axis-aligned box around the four corners, so a rotated element still gets an upright
// rectangle: corners (0,10), (10,0), (20,10), (10,20) give 0 to 20 on both axes, centre (10,10).
// World corners are used as screen pixels without a camera; WorldDriver::ElementScreenPoint goes
// through RectTransformUtility instead.
Engine::Rect ScreenRect(const Engine::RectTransform& rect)
{
    const auto corners = rect.GetWorldCorners();
    // Starts from a real corner, since starting at zero would stretch the box to the screen's
    // origin.
    float xMin = corners[0].x;
    float xMax = corners[0].x;
    float yMin = corners[0].y;
    float yMax = corners[0].y;
    for (const auto& corner : corners)
    {
        xMin = std::min(xMin, corner.x);
        xMax = std::max(xMax, corner.x);
        yMin = std::min(yMin, corner.y);
        yMax = std::max(yMax, corner.y);
    }
    return Engine::Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

Vector2 CentreOf(const SceneObject& element)
{
    return ScreenRect(*element.GetRectTransform()).center();
}

// What the player would hit there now, and the hit as the action reports it.
UiHit Aim(std::string_view path)
{
    SceneObject& element = UiDriver::Find(path);
    const Vector2 point = CentreOf(element);
    const auto hits = EventSystem::Current().RaycastAll(point);
    return {ObjectRef<SceneObject>(&element), point,
            hits.empty() ? ObjectRef<SceneObject>() : hits.front().sceneObject};
}

void Step()
{
    EngineInstance::Get().Step();
}

// Appends one line for the object, then recurses into its children, indenting two spaces per
// depth. Inactive objects are listed too, which lets the dump in a UiPathError show why a path was
// refused.
void DumpElement(const SceneObject& object, int depth, std::string& out)
{
    out.append(static_cast<std::size_t>(depth) * 2, ' ').append(object.Name());
    if (const Engine::RectTransform* rect = object.GetRectTransform())
    {
        out.append(" ").append(ScreenRect(*rect).ToString());
    }
    out.append(object.ActiveInHierarchy() ? " [active]" : " [inactive]");
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
    {
        const Engine::Component& component = *object.ComponentAt(i);
        out.append(i == 0 ? " " : ", ").append(Engine::ClassNameOf(component));
        Engine::ComponentDump dump;
        component.DumpState(dump);
        if (!dump.Empty())
        {
            out.append(" {").append(dump.Str()).append("}");
        }
    }
    out.append("\n");
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
    {
        DumpElement(*object.Child(i), depth + 1, out);
    }
}

} // namespace

bool UiHit::ReachedElement() const
{
    const SceneObject* target = element.Get();
    // Climbs from the topmost object to its root: a hit on a label inside a button reaches the
    // button, while a hit on a window covering it does not. With nothing hit the loop never starts
    // and the answer is false.
    for (const SceneObject* object = topmost.Get(); object != nullptr; object = object->Parent())
    {
        if (object == target)
        {
            return true;
        }
    }
    return false;
}

SceneObject& UiDriver::Find(std::string_view path)
{
    const std::string text(path);
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    SceneObject* found = nullptr;
    for (SceneObject* root : Engine::SceneManager::RootObjects())
    {
        if (root->Name() != rootName)
        {
            continue;
        }
        // For "Canvas/Window/Button" the root is "Canvas" and FindChild gets "Window/Button";
        // without a slash the root itself is the result. Several roots may share a name, so a
        // failed child lookup moves on to the next one.
        found = slash == std::string_view::npos ? root : root->FindChild(path.substr(slash + 1));
        if (found != nullptr)
        {
            break;
        }
    }
    if (found == nullptr)
    {
        throw UiPathError("no UI element at '" + text + "'\n" + Dump());
    }
    // Checked after the search has ended, so an inactive first match throws even if a later root
    // of the same name holds an active one.
    if (!found->ActiveInHierarchy())
    {
        throw UiPathError("the UI element at '" + text + "' is not active\n" + Dump());
    }
    if (found->GetRectTransform() == nullptr)
    {
        throw UiPathError("the object at '" + text + "' is no UI element (it has no rect transform)");
    }
    return *found;
}

Vector2 UiDriver::ScreenPoint(std::string_view path)
{
    return CentreOf(Find(path));
}

UiHit UiDriver::Click(std::string_view path)
{
    const UiHit hit = Aim(path);
    EventSystem& events = EventSystem::Current();
    events.QueuePointerDown(hit.point);
    events.QueuePointerUp(hit.point);
    Step();
    return hit;
}

UiHit UiDriver::Tap(std::string_view path)
{
    const UiHit hit = Aim(path);
    EventSystem::Current().QueuePointerDown(hit.point, 0);
    Step();
    // The event system is asked for again because a frame has run since the press and may have
    // changed the current one.
    EventSystem::Current().QueuePointerUp(hit.point, 0);
    Step();
    return hit;
}

UiHit UiDriver::Drag(std::string_view path, Vector2 delta, int steps)
{
    const UiHit hit = Aim(path);
    // At least one move is made, so a count of zero or less still drags the whole distance in a
    // single step.
    steps = std::max(steps, 1);
    EventSystem::Current().QueuePointerDown(hit.point);
    Step();
    for (int i = 1; i <= steps; ++i)
    {
        // Moves are measured from the start point, not from the previous move: delta (100,0) in 4
        // steps visits 25, 50, 75 and 100, and the last lands exactly where the release follows.
        const float part = static_cast<float>(i) / static_cast<float>(steps);
        EventSystem::Current().QueuePointerMove(hit.point + delta * part);
        Step();
    }
    EventSystem::Current().QueuePointerUp(hit.point + delta);
    Step();
    return hit;
}

UiHit UiDriver::Scroll(std::string_view path, Vector2 delta)
{
    const UiHit hit = Aim(path);
    EventSystem::Current().QueueScroll(hit.point, delta);
    Step();
    return hit;
}

UiHit UiDriver::Type(std::string_view path, std::string_view text)
{
    const UiHit hit = Click(path);
    // The text carries no path; it relies on the click's frame having selected the element.
    Engine::Input::QueueText(text);
    Step();
    return hit;
}

UiHit UiDriver::Hover(std::string_view path)
{
    const UiHit hit = Aim(path);
    EventSystem::Current().QueuePointerMove(hit.point);
    Step();
    return hit;
}

void UiDriver::Navigate(Engine::MoveDirection direction)
{
    EventSystem::Current().QueueNavigate(direction);
    Step();
}

void UiDriver::Submit()
{
    EventSystem::Current().QueueSubmit();
    Step();
}

void UiDriver::Cancel()
{
    EventSystem::Current().QueueCancel();
    Step();
}

std::string UiDriver::Dump()
{
    std::string out;
    for (const Engine::Canvas* canvas : EventSystem::Current().RootCanvases())
    {
        DumpElement(canvas->GetSceneObject(), 0, out);
    }
    return out;
}

} // namespace Platform::Testkit
