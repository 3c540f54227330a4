#pragma once

#include "platform/engine/EngineSystem.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/math/Vector2.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace Platform::Engine
{

class Component;
class Graphic;
class SceneObject;

// The UI's event system, built into every engine (stage EventSystem). Input queued by the harness or a
// tool is processed in the next event stage, in the order queued: each pointer position is ray cast into
// the screen-space canvases (topmost graphic first; only active and enabled graphics that are ray-cast
// targets, inside every mask above them and under no canvas group that stops ray casts), and the events
// go to the nearest handler up the hierarchy from the hit:
//   enter/exit: whenever the hit changes, IPointerExitHandler to the objects from the old hit up to the
//          first one the new hit shares, then IPointerEnterHandler from the new hit up to it; a touch
//          exits everything when it is released
//   down:  IPointerDownHandler; the press belongs to that handler's object, or (without one) to the nearest
//          click handler. Pressing where no selectable is deselects. The object that would take a drag
//          hears IInitializePotentialDragHandler
//   move:  while pressed, a drag begins on the nearest IDragHandler once the pointer has moved
//          PixelDragThreshold pixels from the press (IBeginDragHandler, then IDragHandler every move);
//          a drag taken by another object than the press ends the press (IPointerUpHandler) and its click
//   up:    IPointerUpHandler to the press; IPointerClickHandler when the release is over the same
//          click handler; when dragging, IDropHandler to the nearest one under the release, then
//          IEndDragHandler
//   scroll: IScrollHandler
//   navigate, submit, cancel: IMoveHandler, ISubmitHandler, ICancelHandler, up from the selected object
// Afterwards the selected object gets IUpdateSelectedHandler. Handlers may change the scene; an exception
// from one is logged and the events go on. Draw order (and so ray-cast order): root canvases and nested
// ones that override the sorting, by sorting order, ties in hierarchy order; within a canvas, depth first
// in sibling order, later siblings in front (a nested canvas that sorts on its own draws apart). The draw
// order is kept until the hierarchy, an object's activity, a sibling order, the graphics and canvases
// that are active and enabled, or a canvas's sorting change; the graphics' screen bounds until any
// transform or rectangle changes. Behind the screen-space canvases, the ray caster components cast
// through their cameras into colliders and world-space canvases (see RaycastAll).
// Main thread.
class EventSystem final : public EngineSystem
{
public:
    EventSystem() = default;

    // The current engine's. Throws std::logic_error without an engine.
    static EventSystem& Current();

    // Pointer input for the next event stage. Pointer -1 is the mouse (left button), 0 and up touches.
    void QueuePointerDown(Vector2 position, int pointerId = -1);
    void QueuePointerMove(Vector2 position, int pointerId = -1);
    void QueuePointerUp(Vector2 position, int pointerId = -1);
    void QueueScroll(Vector2 position, Vector2 delta);
    // Navigation and the submit and cancel keys, for the selected object.
    void QueueNavigate(MoveDirection direction);
    void QueueSubmit();
    void QueueCancel();

    // Every graphic under the point that takes ray casts, topmost first, then what the active and
    // enabled ray casters hit through their cameras (colliders, world-space canvases) in their order
    // (BaseRaycaster::RaycastAllCasters): the screen-space canvases draw over the world. The first hit
    // takes the pointer's events.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;
    // The same into the caller's list, emptied first, so a pass made every touch keeps its storage.
    void RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& hits) const;
    // The active and enabled graphics of the screen-space canvases, back to front.
    std::vector<Graphic*> GraphicsInDrawOrder() const;
    // The active and enabled root canvases, back to front.
    std::vector<Canvas*> RootCanvases() const;
    // Those and the nested canvases that override the sorting, back to front.
    std::vector<Canvas*> SortingCanvases() const;

    SceneObject* CurrentSelectedGameObject() const noexcept { return m_selected.Get(); }
    // Deselects the old (IDeselectHandler) and selects the new (ISelectHandler); nullptr deselects.
    // Refused (logged) from inside a selection change.
    void SetSelectedGameObject(SceneObject* selected);

    // While disabled, the event stage drops the queued input unprocessed and updates no selection: the
    // UI takes no input. Enabled in a new engine.
    bool Enabled() const noexcept { return m_enabled; }
    void SetEnabled(bool enabled) noexcept { m_enabled = enabled; }

    float PixelDragThreshold() const noexcept { return m_dragThreshold; }
    void SetPixelDragThreshold(float pixels) noexcept { m_dragThreshold = pixels; }

    // Gives every root canvas the screen's size (the engine calls it when the screen changes).
    void FitRootCanvases();

    void RunStage(FrameStage stage) override;
    void Shutdown() override;

    // The active and enabled graphics of one canvas's tree, back to front (the canvas and the nested
    // ones that override the sorting, by sorting order): how a world-space canvas draws.
    std::vector<Graphic*> GraphicsInDrawOrder(const Canvas& canvas) const;

    // The screen bounds of a graphic's rectangle (NaN: not computed since the last transform change).
    struct Bounds
    {
        float xMin;
        float yMin;
        float xMax;
        float yMax;
    };

private:
    friend class CanvasUpdateRegistry;

    struct PointerInput
    {
        enum class Kind
        {
            Down,
            Move,
            Up,
            Scroll,
            Navigate,
            Submit,
            Cancel,
        };
        Kind kind;
        int pointerId;
        Vector2 position;
        Vector2 scroll;
        MoveDirection direction = MoveDirection::None;
    };

    void Process(const PointerInput& input);
    void Press(PointerEventData& data, Vector2 position);
    void Move(PointerEventData& data, Vector2 position);
    void Release(PointerEventData& data, Vector2 position);
    void Scroll(PointerEventData& data, Vector2 position, Vector2 delta);
    void EnterExit(PointerEventData& data, SceneObject* target);
    void SendToSelected(const PointerInput& input);
    void UpdateSelected();
    RaycastResult FirstHit(Vector2 position) const;
    // The cached draw order, rebuilt first when something it depends on changed.
    const std::vector<Graphic*>& DrawOrder() const;
    static Bounds UnknownBounds() noexcept;
    // Calls onHit(graphic, index) for the graphics a ray cast at the point hits, topmost first, while it
    // answers true.
    template <class OnHit> void CastBackToFront(Vector2 point, OnHit&& onHit) const;
    RaycastResult HitAt(Graphic* graphic, Vector2 point, std::size_t index) const;

    mutable std::vector<Graphic*> m_order;
    // Beside each graphic of the order; computed at the transforms' change count m_boundsGeometry.
    mutable std::vector<Bounds> m_bounds;
    mutable std::uint64_t m_boundsGeometry = 0;
    mutable std::uint64_t m_orderChanges = 0;
    mutable bool m_orderBuilt = false;
    std::vector<PointerInput> m_queued;
    std::map<int, PointerEventData> m_pointers;
    ObjectRef<SceneObject> m_selected;
    float m_dragThreshold = 10.0f;
    bool m_selecting = false;
    bool m_enabled = true;

public:
    // Whether the pointer (-1 the mouse, 0 and up a finger) was over a UI object (one with a rect
    // transform) when the event system last took its input; a lifted finger is over nothing.
    bool IsPointerOverUI(int pointerId = -1) const;
    // Where the event system last took the pointer; nothing before its first input.
    std::optional<Vector2> PointerPosition(int pointerId) const;
};

} // namespace Platform::Engine
