#pragma once

#include "platform/engine/ObjectRef.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"

#include <vector>

namespace Platform::Engine
{

class BaseRaycaster;
class Camera;
class Canvas;
class Graphic;

// One hit of a ray cast into the UI: the graphic, its object and where it sits in the draw order.
struct RaycastResult
{
    ObjectRef<SceneObject> sceneObject;
    ObjectRef<Graphic> graphic;
    Vector2 screenPosition;
    int sortingOrder = 0;
    // Place in the draw order (higher is in front).
    int depth = 0;

    // The ray caster component that found a hit through a camera (compare by identity); empty for the
    // screen-space canvases, which the event system casts itself. The distance along the camera's ray,
    // and where the ray met the hit and the surface's normal there, in world space (zero for those
    // canvases).
    ObjectRef<BaseRaycaster> module{};
    float distance = 0.0f;
    Vector3 worldPosition{};
    Vector3 worldNormal{};

    bool IsValid() const noexcept { return static_cast<bool>(sceneObject); }
};

// What every event carries; a handler may mark it used.
struct BaseEventData
{
    bool used = false;
    void Use() noexcept { used = true; }
};

enum class PointerButton : int
{
    Left = 0,
    Right = 1,
    Middle = 2,
};

// One pointer (the mouse: id -1, a touch: its finger from 0) as the event system follows it from press
// to release.
struct PointerEventData : BaseEventData
{
    int pointerId = -1;
    PointerButton button = PointerButton::Left;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    int clickCount = 0;
    double clickTime = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    // The object whose handler took the press (or that will take the click), the object under the press,
    // and the object that takes the drag.
    ObjectRef<SceneObject> pointerPress;
    ObjectRef<SceneObject> rawPointerPress;
    ObjectRef<SceneObject> pointerDrag;
    // The press before this one (a second press on it soon after is a double click).
    ObjectRef<SceneObject> lastPress;
    // The object the pointer last entered (the hit), and every object from it up that heard the enter.
    ObjectRef<SceneObject> pointerEnter;
    std::vector<ObjectRef<SceneObject>> hovered;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool IsPointerMoving() const noexcept { return delta.sqrMagnitude() > 0.0f; }
    // The camera the press, or the current hit, was seen through; none for screen-space canvases.
    Camera* pressEventCamera() const;
    Camera* enterEventCamera() const;
};

enum class MoveDirection : int
{
    Left = 0,
    Up = 1,
    Right = 2,
    Down = 3,
    None = 4,
};

// A navigation move (arrow keys, a pad) for the selected object.
struct AxisEventData : BaseEventData
{
    Vector2 moveVector;
    MoveDirection moveDir = MoveDirection::None;
};

// Handler interfaces: a component (an active and enabled behaviour) that implements one gets that event.
// A pointer event goes to the nearest object up the hierarchy from the hit one that has a handler for it.
class IPointerDownHandler
{
public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;

protected:
    ~IPointerDownHandler() = default;
};

// The pointer came over the object or one below it (sent up the hierarchy to each object that was not
// already under the pointer).
class IPointerEnterHandler
{
public:
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;

protected:
    ~IPointerEnterHandler() = default;
};

class IPointerExitHandler
{
public:
    virtual void OnPointerExit(PointerEventData& eventData) = 0;

protected:
    ~IPointerExitHandler() = default;
};

class IPointerUpHandler
{
public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;

protected:
    ~IPointerUpHandler() = default;
};

// Press and release on the same handler, without a drag taken over by another object in between.
class IPointerClickHandler
{
public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;

protected:
    ~IPointerClickHandler() = default;
};

// At the press, to the object that would take a drag (before the drag threshold is passed).
class IInitializePotentialDragHandler
{
public:
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;

protected:
    ~IInitializePotentialDragHandler() = default;
};

class IBeginDragHandler
{
public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;

protected:
    ~IBeginDragHandler() = default;
};

class IDragHandler
{
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;

protected:
    ~IDragHandler() = default;
};

class IEndDragHandler
{
public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;

protected:
    ~IEndDragHandler() = default;
};

// A drag released over the object (eventData.pointerDrag is what was dragged).
class IDropHandler
{
public:
    virtual void OnDrop(PointerEventData& eventData) = 0;

protected:
    ~IDropHandler() = default;
};

class IScrollHandler
{
public:
    virtual void OnScroll(PointerEventData& eventData) = 0;

protected:
    ~IScrollHandler() = default;
};

class ISelectHandler
{
public:
    virtual void OnSelect(BaseEventData& eventData) = 0;

protected:
    ~ISelectHandler() = default;
};

class IDeselectHandler
{
public:
    virtual void OnDeselect(BaseEventData& eventData) = 0;

protected:
    ~IDeselectHandler() = default;
};

// Every event stage, to the selected object (typed text is in Input::InputString).
class IUpdateSelectedHandler
{
public:
    virtual void OnUpdateSelected(BaseEventData& eventData) = 0;

protected:
    ~IUpdateSelectedHandler() = default;
};

// Navigation, submit and cancel go to the selected object (and bubble up from it).
class IMoveHandler
{
public:
    virtual void OnMove(AxisEventData& eventData) = 0;

protected:
    ~IMoveHandler() = default;
};

class ISubmitHandler
{
public:
    virtual void OnSubmit(BaseEventData& eventData) = 0;

protected:
    ~ISubmitHandler() = default;
};

class ICancelHandler
{
public:
    virtual void OnCancel(BaseEventData& eventData) = 0;

protected:
    ~ICancelHandler() = default;
};

} // namespace Platform::Engine
