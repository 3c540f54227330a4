/*
 * Turns queued pointer, scroll and navigation input into calls on the handler interfaces of scene
 * objects. The Queue methods store input until RunStage takes the whole batch at the event stage
 * and hands each entry to Process. Pointer input is cast against the UI, updates that pointer's
 * PointerEventData, and goes to the object hit or to a parent of it; navigation, submit and cancel
 * start at the selected object. Casting walks a cached draw order from front to back, with cached
 * screen bounds, both renewed when the engine's change counters move. ExecuteEvents offers the
 * same dispatch to callers that pick target and event kind themselves.
 */
#include "platform/engine/EventSystem.h"

#include "platform/engine/BaseRaycaster.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/ExecuteEvents.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/detail/EngineState.h"
#include "platform/engine/detail/TypeName.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Platform::Engine
{

namespace
{

// Two presses on the same object within this many seconds (unscaled) count as a double click.
constexpr double DoubleClickSeconds = 0.3;

// Events go only to behaviours that are active and enabled; other components always take them.
bool Receives(const Component& component)
{
    // A component that isn't a Behaviour has no enabled state to ask about, so a failed cast means
    // it receives.
    const auto* behaviour = dynamic_cast<const Behaviour*>(&component);
    return behaviour == nullptr || behaviour->IsActiveAndEnabled();
}

// A disabled handler doesn't count, so a search upwards passes over its object and may settle on a
// parent instead.
template <class Handler> bool HasHandler(const SceneObject& object)
{
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
    {
        const Component* component = object.ComponentAt(i);
        if (dynamic_cast<const Handler*>(component) != nullptr && Receives(*component))
        {
            return true;
        }
    }
    return false;
}

// The nearest object from `start` up that has a handler of the kind.
template <class Handler> SceneObject* FindHandler(SceneObject* start)
{
    for (SceneObject* object = start; object != nullptr; object = object->Parent())
    {
        // The object itself must be alive and active in the hierarchy; failing that, the climb
        // goes on to its parent rather than ending.
        if (object->IsAlive() && object->ActiveInHierarchy() && HasHandler<Handler>(*object))
        {
            return object;
        }
    }
    return nullptr;
}

// Calls `call` on every handler of the kind on the object (those there when the call began); an exception
// is logged and the others still run. False when the object has none.
template <class Handler, class Call> bool Execute(SceneObject* object, const char* event, Call&& call)
{
    // A null target is an ordinary case here: callers pass the result of a search or of a held
    // reference straight in, and get false when there is nothing to call.
    if (object == nullptr || !object->IsAlive())
    {
        return false;
    }
    // The list is fixed before the first call because a handler may add or remove components,
    // which would upset a walk by index over the live object.
    std::vector<ObjectRef<Component>> handlers;
    for (std::size_t i = 0; i < object->ComponentCount(); ++i)
    {
        Component* component = object->ComponentAt(i);
        if (dynamic_cast<Handler*>(component) != nullptr)
        {
            handlers.emplace_back(component);
        }
    }
    bool handled = false;
    auto& state = detail::State();
    for (const auto& held : handlers)
    {
        Component* component = held.Get();
        // Checked at the moment of the call, not when the list was made: an earlier handler in the
        // same list may have destroyed or disabled this one.
        if (component == nullptr || !Receives(*component))
        {
            continue;
        }
        // Set before the call, so a handler that throws still counts as having taken the event and
        // the caller doesn't treat the object as having none.
        handled = true;
        detail::RunGuarded(
            state, [&] { call(*dynamic_cast<Handler*>(component)); },
            [&]
            {
                return std::string("in ") + event + " of " + detail::TypeNameOf(*component) + " on '" +
                       component->Name() + "'";
            });
    }
    return handled;
}

// Execute on the nearest handler up from `start`; answers the object that took it.
template <class Handler, class Call>
SceneObject* ExecuteHierarchy(SceneObject* start, const char* event, Call&& call)
{
    // Only the nearest object with a handler is tried. Its parents don't hear the event, even when
    // they have handlers of the same kind; there is no passing on after a call.
    SceneObject* target = FindHandler<Handler>(start);
    return Execute<Handler>(target, event, std::forward<Call>(call)) ? target : nullptr;
}

// The active and enabled canvas of the object, or nullptr.
Canvas* CanvasOf(const SceneObject& object)
{
    // Spares the component search for objects without a canvas; the collectors below ask this of
    // each active object they visit.
    if (!object.HasCanvas())
    {
        return nullptr;
    }
    for (Canvas* canvas : object.GetComponents<Canvas>())
    {
        if (canvas->IsActiveAndEnabled())
        {
            return canvas;
        }
    }
    return nullptr;
}

// The graphics of a canvas's tree, leaving out the trees of canvases below it that sort on their own.
void CollectGraphics(SceneObject& object, const SceneObject& top, std::vector<Graphic*>& out)
{
    // An inactive object ends the walk for its whole subtree, as nothing below it can be active in
    // the hierarchy.
    if (!object.ActiveInHierarchy())
    {
        return;
    }
    // The top object is exempt from the test. A nested canvas that overrides sorting is collected
    // by a call of its own with itself as top, and would otherwise shut itself out. Leaving such a
    // canvas out of its parent's walk keeps its graphics from being listed twice.
    if (&object != &top)
    {
        const Canvas* nested = CanvasOf(object);
        if (nested != nullptr && nested->OverrideSorting())
        {
            return;
        }
    }
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
    {
        auto* graphic = dynamic_cast<Graphic*>(object.ComponentAt(i));
        if (graphic != nullptr && graphic->IsActiveAndEnabled())
        {
            out.push_back(graphic);
        }
    }
    // Own graphics come before those of the children, and children follow in sibling order, so
    // later entries are drawn in front: a label below a button's object lands after the button's
    // background.
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
    {
        CollectGraphics(*object.Child(i), top, out);
    }
}

// Root canvases and the nested ones that override the sorting, in hierarchy order.
void CollectSortingCanvases(SceneObject& object, bool underCanvas, std::vector<Canvas*>& out)
{
    if (!object.ActiveInHierarchy())
    {
        return;
    }
    Canvas* canvas = CanvasOf(object);
    // A nested canvas without its own sorting isn't listed, since CollectGraphics takes its
    // graphics along with the canvas above. With a root A holding B (no override) and C
    // (override), the result is A and C, and B's graphics come with A's.
    if (canvas != nullptr && (!underCanvas || canvas->OverrideSorting()))
    {
        out.push_back(canvas);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
    {
        CollectSortingCanvases(*object.Child(i), underCanvas || canvas != nullptr, out);
    }
}

// Unlike CollectSortingCanvases, this stops at the first active canvas on each branch, so a nested
// canvas is left out even when it overrides the sorting.
void CollectRootCanvases(SceneObject& object, std::vector<Canvas*>& out)
{
    if (!object.ActiveInHierarchy())
    {
        return;
    }
    if (Canvas* canvas = CanvasOf(object))
    {
        out.push_back(canvas);
        return;
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
    {
        CollectRootCanvases(*object.Child(i), out);
    }
}

} // namespace

// Throws std::logic_error when the engine state holds no event system, so the reference it answers
// is never null.
EventSystem& EventSystem::Current()
{
    auto& state = detail::State();
    if (state.eventSystem == nullptr)
    {
        throw std::logic_error("the engine has no event system");
    }
    return *state.eventSystem;
}

// Queuing changes no pointer state and calls no handler; the position takes effect when RunStage
// next processes the queue. Entries are kept in the order they were queued across all kinds, so a
// down followed by an up in one frame still gives a complete press and release.
void EventSystem::QueuePointerDown(Vector2 position, int pointerId)
{
    m_queued.push_back({PointerInput::Kind::Down, pointerId, position, {}});
}

// Moves aren't merged: each one is cast and dispatched by itself, so several in one frame can each
// give an enter, an exit or a drag call.
void EventSystem::QueuePointerMove(Vector2 position, int pointerId)
{
    m_queued.push_back({PointerInput::Kind::Move, pointerId, position, {}});
}

void EventSystem::QueuePointerUp(Vector2 position, int pointerId)
{
    m_queued.push_back({PointerInput::Kind::Up, pointerId, position, {}});
}

// Scrolling is booked on pointer -1, the mouse, and so also moves that pointer's position and
// hover.
void EventSystem::QueueScroll(Vector2 position, Vector2 delta)
{
    m_queued.push_back({PointerInput::Kind::Scroll, -1, position, delta});
}

// The pointer id is only a filler for navigation, submit and cancel: Process sends them to the
// selected object before it looks up a pointer, so they create no pointer entry.
void EventSystem::QueueNavigate(MoveDirection direction)
{
    m_queued.push_back({PointerInput::Kind::Navigate, -1, {}, {}, direction});
}

void EventSystem::QueueSubmit()
{
    m_queued.push_back({PointerInput::Kind::Submit, -1, {}, {}});
}

void EventSystem::QueueCancel()
{
    m_queued.push_back({PointerInput::Kind::Cancel, -1, {}, {}});
}

std::vector<Canvas*> EventSystem::RootCanvases() const
{
    std::vector<Canvas*> canvases;
    for (SceneObject* root : detail::State().objects.Roots())
    {
        CollectRootCanvases(*root, canvases);
    }
    // The sort has to be stable: canvases of equal order stay in hierarchy order. Orders 5, 0, 5
    // become 0, then the first 5, then the second.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    return canvases;
}

// Nested canvases that override sorting take part here as equals of the roots, so one with order
// 10 under a root of order 0 is placed after another root of order 5.
std::vector<Canvas*> EventSystem::SortingCanvases() const
{
    std::vector<Canvas*> canvases;
    for (SceneObject* root : detail::State().objects.Roots())
    {
        CollectSortingCanvases(*root, false, canvases);
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    return canvases;
}

// Answers the cached list, rebuilt when the engine's drawOrderChanges counter differs from the one
// it was built at. The reference is to the cache itself, so its contents can change with the next
// call that finds the counter moved; GraphicsInDrawOrder gives a copy to keep.
const std::vector<Graphic*>& EventSystem::DrawOrder() const
{
    const auto& state = detail::State();
    if (m_orderBuilt && m_orderChanges == state.drawOrderChanges)
    {
        return m_order;
    }
    m_order.clear();
    for (Canvas* canvas : SortingCanvases())
    {
        // World-space canvases are cast through their cameras (CanvasRaycaster).
        if (canvas->InWorldSpace())
        {
            continue;
        }
        CollectGraphics(canvas->GetSceneObject(), canvas->GetSceneObject(), m_order);
    }
    // One bounds entry per graphic at the same index. They start unknown and are worked out when a
    // cast first reaches them, so a rebuild alone asks no graphic for its corners.
    m_bounds.assign(m_order.size(), UnknownBounds());
    m_boundsGeometry = state.geometryChanges;
    m_orderChanges = state.drawOrderChanges;
    m_orderBuilt = true;
    return m_order;
}

std::vector<Graphic*> EventSystem::GraphicsInDrawOrder() const
{
    return DrawOrder();
}

namespace
{

// The bounds of the graphic's rectangle on the screen, with a margin for the rounding of the exact test
// (which maps the point back into the rectangle).
EventSystem::Bounds ScreenBounds(const Graphic& graphic)
{
    // Only graphics of canvases outside world space reach this through DrawOrder, so the x and y
    // of the world corners are compared directly with screen points.
    const auto corners = graphic.GetRectTransform().GetWorldCorners();
    EventSystem::Bounds bounds{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Vector3& corner : corners)
    {
        bounds.xMin = std::min(bounds.xMin, corner.x);
        bounds.xMax = std::max(bounds.xMax, corner.x);
        bounds.yMin = std::min(bounds.yMin, corner.y);
        bounds.yMax = std::max(bounds.yMax, corner.y);
    }
    if (std::isnan(bounds.xMin + bounds.xMax + bounds.yMin + bounds.yMax))
    {
        // The exact test holds nothing either.
        const float inf = std::numeric_limits<float>::infinity();
        // Inverted infinite bounds hold no point, and as they aren't NaN they also count as known:
        // the cast skips the graphic without measuring it again until the bounds are next reset.
        return {inf, inf, -inf, -inf};
    }
    const float size =
        std::max({std::fabs(bounds.xMin), std::fabs(bounds.xMax), std::fabs(bounds.yMin),
                  std::fabs(bounds.yMax), bounds.xMax - bounds.xMin, bounds.yMax - bounds.yMin});
    // The margin grows with the coordinates because float rounding does. For a largest value of
    // 1000 it is 0.001 + 0.1 = 0.101. Too wide a box costs an extra exact test, while too narrow a
    // one would lose real hits at the edge.
    const float margin = 1e-3f + size * 1e-4f;
    return {bounds.xMin - margin, bounds.yMin - margin, bounds.xMax + margin, bounds.yMax + margin};
}

// The flag is asked first and the filters last, so a graphic that isn't a ray cast target runs
// neither test, and filters are consulted only for a point the graphic itself accepts.
bool ExactHit(const Graphic& graphic, Vector2 point)
{
    return graphic.RaycastTarget() && graphic.Raycast(point) && graphic.RaycastFiltersAllow(point);
}

} // namespace

// NaN marks bounds not yet worked out. Every comparison with NaN is false, so such an entry fails
// the inside test and falls into the branch that measures it, with no separate flag needed.
EventSystem::Bounds EventSystem::UnknownBounds() noexcept
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return {nan, nan, nan, nan};
}

// Walks the draw order from its end, the front, to its start, and calls onHit with each graphic
// hit and its index; onHit answers false to stop. Despite the name, the first call is for the
// frontmost hit.
template <class OnHit> void EventSystem::CastBackToFront(Vector2 point, OnHit&& onHit) const
{
    DrawOrder();
    const std::uint64_t geometry = detail::State().geometryChanges;
    // Moved geometry leaves the order valid but not the boxes, so only the bounds go back to
    // unknown. Several casts in a frame without geometry changes share the same measurements.
    if (m_boundsGeometry != geometry)
    {
        std::fill(m_bounds.begin(), m_bounds.end(), UnknownBounds());
        m_boundsGeometry = geometry;
    }
    for (std::size_t i = m_order.size(); i-- > 0;)
    {
        Bounds& bounds = m_bounds[i];
        // A ray along the screen's depth keeps its x and y: it can only meet the rectangle inside the
        // bounds of its corners.
        if (!(point.x >= bounds.xMin && point.x <= bounds.xMax && point.y >= bounds.yMin &&
              point.y <= bounds.yMax))
        {
            if (!std::isnan(bounds.xMin))
            {
                continue;
            }
            bounds = ScreenBounds(*m_order[i]);
            if (!(point.x >= bounds.xMin && point.x <= bounds.xMax && point.y >= bounds.yMin &&
                  point.y <= bounds.yMax))
            {
                continue;
            }
        }
        // The graphic and its index are copied out first, since the exact test can run code that
        // rebuilds the order and its bounds, after which entry i may be another graphic. If the
        // walk is at 7 and the list shrinks to 3 entries, i becomes 3 and the next step looks at
        // entry 2.
        Graphic* graphic = m_order[i];
        const std::size_t index = i;
        const bool hit = ExactHit(*graphic, point);
        // What the graphic ran may have asked for a new order: walk on in what is left of it.
        i = std::min(i, m_order.size());
        if (hit && !onHit(graphic, index))
        {
            return;
        }
    }
}

// The index in the draw order becomes the hit's depth, so of two hits from the same order the
// higher depth is in front. A graphic without a canvas reports sorting order 0.
RaycastResult EventSystem::HitAt(Graphic* graphic, Vector2 point, std::size_t index) const
{
    const Canvas* canvas = graphic->GetCanvas();
    return {ObjectRef<SceneObject>(&graphic->GetSceneObject()), ObjectRef<Graphic>(graphic), point,
            canvas != nullptr ? canvas->SortingOrder() : 0, static_cast<int>(index)};
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const
{
    std::vector<RaycastResult> hits;
    RaycastAll(screenPosition, hits);
    return hits;
}

// The hits replace what the vector held. Screen-space hits come first, frontmost at index 0, and
// those found through cameras follow after all of them whatever their sorting order.
void EventSystem::RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& hits) const
{
    hits.clear();
    CastBackToFront(screenPosition,
                    [&](Graphic* graphic, std::size_t index)
                    {
                        hits.push_back(HitAt(graphic, screenPosition, index));
                        return true;
                    });
    std::vector<RaycastResult> world = BaseRaycaster::RaycastAllCasters(screenPosition);
    hits.insert(hits.end(), std::make_move_iterator(world.begin()), std::make_move_iterator(world.end()));
}

// Gives the same hit as the first entry of RaycastAll, but stops at the first graphic and asks the
// camera ray casters only when no screen-space graphic was hit. With nothing hit the result still
// carries the position, and IsValid is false.
RaycastResult EventSystem::FirstHit(Vector2 position) const
{
    // The first graphic hit is the topmost.
    RaycastResult first{{}, {}, position, 0, 0};
    CastBackToFront(position,
                    [&](Graphic* graphic, std::size_t index)
                    {
                        first = HitAt(graphic, position, index);
                        return false;
                    });
    if (!first.IsValid())
    {
        std::vector<RaycastResult> world = BaseRaycaster::RaycastAllCasters(position);
        if (!world.empty())
        {
            first = std::move(world.front());
        }
    }
    return first;
}

void EventSystem::SetSelectedGameObject(SceneObject* selected)
{
    // Selecting from inside OnSelect or OnDeselect is refused with a logged error; otherwise two
    // handlers selecting each other's objects could recurse without end.
    if (m_selecting)
    {
        EngineLog::LogError("Attempting to select '" + (selected != nullptr ? selected->Name() : "none") +
                            "' while already selecting an object");
        return;
    }
    if (selected == m_selected.Get())
    {
        return;
    }
    m_selecting = true;
    BaseEventData data;
    SceneObject* previous = m_selected.Get();
    // The new selection is stored before either call, so a handler that asks for the selection
    // during OnDeselect already sees the new object. Deselect still goes out before select, using
    // the old object kept above.
    m_selected = selected;
    Execute<IDeselectHandler>(previous, "OnDeselect", [&](IDeselectHandler& h) { h.OnDeselect(data); });
    Execute<ISelectHandler>(selected, "OnSelect", [&](ISelectHandler& h) { h.OnSelect(data); });
    m_selecting = false;
}

void EventSystem::FitRootCanvases()
{
    // The canvases are gathered into a list before the first Fit, so the walk over the hierarchy
    // is finished before anything is resized.
    for (Canvas* canvas : RootCanvases())
    {
        canvas->Fit();
    }
}

void EventSystem::RunStage(FrameStage stage)
{
    if (stage != FrameStage::EventSystem)
    {
        return;
    }
    // Input that handlers queue now waits for the next frame.
    const std::vector<PointerInput> inputs = std::move(m_queued);
    // A moved-from vector has no guaranteed contents, so it is cleared to start the next batch
    // empty.
    m_queued.clear();
    // The queue has been emptied by now, so input that arrives while the system is disabled is
    // dropped rather than replayed once it is enabled again.
    if (!m_enabled)
    {
        return;
    }
    for (const PointerInput& input : inputs)
    {
        Process(input);
    }
    // Runs after the whole batch, so the selected object hears this once a stage, with or without
    // input, and it is the selection the input left behind.
    UpdateSelected();
}

void EventSystem::Shutdown()
{
    // The cached order holds plain pointers to graphics. Clearing it together with its built flag
    // makes a later DrawOrder collect afresh instead of trusting entries from before the shutdown.
    m_order.clear();
    m_bounds.clear();
    m_orderBuilt = false;
    m_queued.clear();
    m_pointers.clear();
    m_selected.Reset();
}

void EventSystem::Process(const PointerInput& input)
{
    if (input.kind == PointerInput::Kind::Navigate || input.kind == PointerInput::Kind::Submit ||
        input.kind == PointerInput::Kind::Cancel)
    {
        SendToSelected(input);
        return;
    }
    // The first input with an id creates its entry, and the entry stays after release: position,
    // click count and last press must outlive the press for deltas and double clicks to work.
    PointerEventData& data = m_pointers[input.pointerId];
    data.pointerId = input.pointerId;
    switch (input.kind)
    {
    case PointerInput::Kind::Down:
        Press(data, input.position);
        break;
    case PointerInput::Kind::Move:
        Move(data, input.position);
        break;
    case PointerInput::Kind::Up:
        Release(data, input.position);
        break;
    case PointerInput::Kind::Scroll:
        Scroll(data, input.position, input.scroll);
        break;
    default:
        break;
    }
}

void EventSystem::Press(PointerEventData& data, Vector2 position)
{
    // Release is given the pointer's own position, so it makes no Move first. It clears the three
    // fields tested here, leaving the new press to start from a clean state.
    if (data.eligibleForClick || data.pointerPress || data.pointerDrag)
    {
        // A press without a release in between: the first one ends where the pointer is.
        Release(data, data.position);
    }
    data.delta = position - data.position;
    data.position = position;
    data.pressPosition = position;
    data.scrollDelta = {};
    data.used = false;
    data.button = PointerButton::Left;
    data.eligibleForClick = true;
    data.dragging = false;
    // Set afresh at each press and before OnInitializePotentialDrag, so a handler can turn the
    // threshold off there and have the drag begin with the first move.
    data.useDragThreshold = true;
    data.pointerCurrentRaycast = FirstHit(position);
    // This copy keeps what was hit at the press, while the current ray cast is replaced by later
    // moves; pressEventCamera reads the copy.
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    SceneObject* over = data.pointerCurrentRaycast.sceneObject.Get();
    EnterExit(data, over);

    // Pressing elsewhere than the selected object lets it go.
    if (FindHandler<ISelectHandler>(over) != m_selected.Get())
    {
        // The selection is let go before OnPointerDown is sent, so a handler that selects its own
        // object there isn't undone afterwards.
        SetSelectedGameObject(nullptr);
    }
    SceneObject* press = ExecuteHierarchy<IPointerDownHandler>(
        over, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    if (press == nullptr)
    {
        // With no press handler found, the object that could take the click stands in as the
        // press, so a component with only a click handler still works and still counts double
        // clicks.
        press = FindHandler<IPointerClickHandler>(over);
    }
    const double now = Time::UnscaledTime();
    // Measured from the previous press, and each press restarts the interval. Presses on one
    // object at 10.0, 10.2 and 10.4 count 1, 2, 3; if the third came at 10.6, 0.4 seconds later,
    // it would count 1 again.
    if (press != nullptr && press == data.lastPress.Get() && now - data.clickTime < DoubleClickSeconds)
    {
        ++data.clickCount;
    }
    else
    {
        data.clickCount = 1;
    }
    // Stored when the press found no object too: a press on empty space clears lastPress and so
    // breaks a run of clicks.
    data.clickTime = now;
    data.lastPress = press;
    data.pointerPress = press;
    data.rawPointerPress = over;
    data.pointerDrag = FindHandler<IDragHandler>(over);
    Execute<IInitializePotentialDragHandler>(data.pointerDrag.Get(), "OnInitializePotentialDrag",
                                             [&](IInitializePotentialDragHandler& h)
                                             { h.OnInitializePotentialDrag(data); });
}

// Hover is brought up to date first, for a pointer that isn't pressed as well; the rest concerns a
// press that found a drag handler. The first move past the threshold sends OnBeginDrag and OnDrag
// both.
void EventSystem::Move(PointerEventData& data, Vector2 position)
{
    data.delta = position - data.position;
    data.position = position;
    data.pointerCurrentRaycast = FirstHit(position);
    EnterExit(data, data.pointerCurrentRaycast.sceneObject.Get());
    SceneObject* drag = data.pointerDrag.Get();
    if (drag == nullptr)
    {
        return;
    }
    if (!data.dragging)
    {
        const float threshold = m_dragThreshold;
        // The distance runs from the press position, so slow movement adds up over many moves.
        // Squares are compared to avoid a root: with a threshold of 10, a move by (6, 8) gives
        // 100, which isn't below 100, and the drag begins.
        if (data.useDragThreshold && (position - data.pressPosition).sqrMagnitude() < threshold * threshold)
        {
            return;
        }
        Execute<IBeginDragHandler>(drag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // Set after the call, so during OnBeginDrag the data still says that no drag is running.
        data.dragging = true;
    }
    SceneObject* press = data.pointerPress.Get();
    // When press and drag are the same object, the press stays and a click can still follow the
    // drag. Otherwise the press is ended once: later moves find it empty and the call does
    // nothing. The drag object is read again from the data, which a handler may have changed.
    if (press != data.pointerDrag.Get())
    {
        // The drag takes the pointer over: the press ends without a click.
        Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
    }
    Execute<IDragHandler>(data.pointerDrag.Get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(data); });
}

// Sends up, then click, then drop, then end of drag, and only then clears the press and drag
// references, so each handler can still read what was pressed and dragged.
void EventSystem::Release(PointerEventData& data, Vector2 position)
{
    // A release at a new place first counts as a move there, so hover, the ray cast and a drag are
    // current before the release is judged. At the same place the hit of the last event is used
    // again.
    if (!(position.x == data.position.x && position.y == data.position.y))
    {
        Move(data, position);
    }
    SceneObject* press = data.pointerPress.Get();
    Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    SceneObject* clickHandler =
        FindHandler<IPointerClickHandler>(data.pointerCurrentRaycast.sceneObject.Get());
    // The click goes by the handler found now, not by the graphic hit. Pressing one child of a
    // clickable parent and releasing over another still clicks the parent, if neither child has
    // press or click handlers. A child with only a press handler became the press itself, differs
    // from the clickable parent, and gives no click.
    if (press != nullptr && press == clickHandler && data.eligibleForClick)
    {
        Execute<IPointerClickHandler>(press, "OnPointerClick",
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging)
    {
        ExecuteHierarchy<IDropHandler>(data.pointerCurrentRaycast.sceneObject.Get(), "OnDrop",
                                       [&](IDropHandler& h) { h.OnDrop(data); });
        Execute<IEndDragHandler>(data.pointerDrag.Get(), "OnEndDrag",
                                 [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.eligibleForClick = false;
    data.dragging = false;
    data.pointerPress.Reset();
    data.pointerDrag.Reset();
    // A finger that leaves the screen is over nothing any more; the mouse stays where it is.
    if (data.pointerId >= 0)
    {
        EnterExit(data, nullptr);
    }
}

void EventSystem::Scroll(PointerEventData& data, Vector2 position, Vector2 delta)
{
    data.delta = position - data.position;
    data.position = position;
    data.scrollDelta = delta;
    data.pointerCurrentRaycast = FirstHit(position);
    EnterExit(data, data.pointerCurrentRaycast.sceneObject.Get());
    ExecuteHierarchy<IScrollHandler>(data.pointerCurrentRaycast.sceneObject.Get(), "OnScroll",
                                     [&](IScrollHandler& h) { h.OnScroll(data); });
    // The delta belongs to this one event; cleared, it isn't seen by handlers of the pointer's
    // later events.
    data.scrollDelta = {};
}

// Moves the hover from the object last entered to target and sends exits, then enters, for the
// objects where the two parent chains differ. With a panel holding A and B, going from A to B
// exits A and enters B, and the panel hears nothing; going from A to the panel only exits A. A
// null target leaves everything.
void EventSystem::EnterExit(PointerEventData& data, SceneObject* target)
{
    SceneObject* entered = data.pointerEnter.Get();
    if (target != nullptr && entered == target)
    {
        return;
    }
    const auto exit = [&](SceneObject* object)
    {
        Execute<IPointerExitHandler>(object, "OnPointerExit",
                                     [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    };
    // The old object can also be gone because it was destroyed while hovered. Its parent chain
    // can't be walked then, so the hovered list tells which objects still need an exit.
    if (target == nullptr || entered == nullptr)
    {
        // Nothing to share with: everything still hovered is left.
        const std::vector<ObjectRef<SceneObject>> hovered = std::move(data.hovered);
        // The list is emptied before the exits go out, so handlers see data without the objects
        // being left.
        data.hovered.clear();
        for (const auto& object : hovered)
        {
            exit(object.Get());
        }
        data.pointerEnter.Reset();
        if (target == nullptr)
        {
            return;
        }
    }
    // The first object up from the new target that the old one sits below (or is).
    SceneObject* common = nullptr;
    // Tries the target first and then each parent, so the nearest shared object wins. Objects in
    // separate trees share none, and both chains are then left and entered up to their roots.
    for (SceneObject* object = target; object != nullptr && common == nullptr; object = object->Parent())
    {
        for (SceneObject* old = data.pointerEnter.Get(); old != nullptr; old = old->Parent())
        {
            if (old == object)
            {
                common = object;
                break;
            }
        }
    }
    // Both chains are gathered before their calls, because a handler may reparent or destroy
    // objects and change the path being followed.
    std::vector<ObjectRef<SceneObject>> left;
    for (SceneObject* object = data.pointerEnter.Get(); object != nullptr && object != common;
         object = object->Parent())
    {
        left.emplace_back(object);
    }
    std::erase_if(data.hovered,
                  [&](const ObjectRef<SceneObject>& held)
                  {
                      return std::any_of(left.begin(), left.end(),
                                         [&](const ObjectRef<SceneObject>& l)
                                         { return l.Get() == held.Get(); });
                  });
    for (const auto& object : left)
    {
        exit(object.Get());
    }
    // Exit handlers have seen the old object in pointerEnter; the enter handlers below see the new
    // one.
    data.pointerEnter = target;
    std::vector<ObjectRef<SceneObject>> entering;
    for (SceneObject* object = target; object != nullptr && object != common; object = object->Parent())
    {
        entering.emplace_back(object);
    }
    // Enters go from the target upwards. Each object joins the hovered list just before its own
    // call, whether or not it has an enter handler, so a later exit covers it too.
    for (const auto& object : entering)
    {
        data.hovered.push_back(object);
        Execute<IPointerEnterHandler>(object.Get(), "OnPointerEnter",
                                      [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
}

void EventSystem::SendToSelected(const PointerInput& input)
{
    SceneObject* selected = m_selected.Get();
    if (selected == nullptr)
    {
        return;
    }
    switch (input.kind)
    {
    case PointerInput::Kind::Navigate:
    {
        AxisEventData data;
        data.moveDir = input.direction;
        // Indexed by MoveDirection's value, so the order must stay left, up, right, down, none: Up
        // is 1 and gives (0, 1). A value past the table gives a zero vector and keeps its moveDir.
        static constexpr Vector2 vectors[] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}, {0, 0}};
        const auto index = static_cast<std::size_t>(input.direction);
        data.moveVector = index < std::size(vectors) ? vectors[index] : Vector2{};
        ExecuteHierarchy<IMoveHandler>(selected, "OnMove", [&](IMoveHandler& h) { h.OnMove(data); });
        break;
    }
    case PointerInput::Kind::Submit:
    {
        BaseEventData data;
        ExecuteHierarchy<ISubmitHandler>(selected, "OnSubmit", [&](ISubmitHandler& h) { h.OnSubmit(data); });
        break;
    }
    case PointerInput::Kind::Cancel:
    {
        BaseEventData data;
        ExecuteHierarchy<ICancelHandler>(selected, "OnCancel", [&](ICancelHandler& h) { h.OnCancel(data); });
        break;
    }
    default:
        break;
    }
}

// Goes to the selected object alone and doesn't climb to its parents, unlike move, submit and
// cancel.
void EventSystem::UpdateSelected()
{
    BaseEventData data;
    Execute<IUpdateSelectedHandler>(m_selected.Get(), "OnUpdateSelected",
                                    [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
}

// Answers from the last processed input, so queued input doesn't count yet, and an unknown pointer
// gives false. The object needs a rect transform, so one entered without it isn't taken for UI. A
// touch is over nothing once released, whereas the mouse keeps its hover.
bool EventSystem::IsPointerOverUI(int pointerId) const
{
    const auto found = m_pointers.find(pointerId);
    if (found == m_pointers.end())
    {
        return false;
    }
    const SceneObject* over = found->second.pointerEnter.Get();
    return over != nullptr && over->GetRectTransform() != nullptr;
}

// Empty until the pointer's first input has been processed. After that it gives the last position,
// even for a touch that has been released.
std::optional<Vector2> EventSystem::PointerPosition(int pointerId) const
{
    const auto found = m_pointers.find(pointerId);
    if (found == m_pointers.end())
    {
        return std::nullopt;
    }
    return found->second.position;
}

// Built anew on each call and kept apart from the cached order. The given canvas counts as the top
// even when it is nested, and world-space canvases aren't skipped as they are in DrawOrder. An
// inactive or disabled canvas isn't listed itself, though active canvases below a disabled one
// still are.
std::vector<Graphic*> EventSystem::GraphicsInDrawOrder(const Canvas& canvas) const
{
    std::vector<Canvas*> canvases;
    CollectSortingCanvases(canvas.GetSceneObject(), false, canvases);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    std::vector<Graphic*> graphics;
    for (Canvas* sorting : canvases)
    {
        CollectGraphics(sorting->GetSceneObject(), sorting->GetSceneObject(), graphics);
    }
    return graphics;
}

const char* ToString(EventTriggerType kind) noexcept
{
    // Looked up by the kind's value, so the names have to follow the order of EventTriggerType; a
    // value outside the table gives "Unknown".
    static constexpr const char* names[EventTriggerTypeCount] = {"PointerEnter",
                                                                 "PointerExit",
                                                                 "PointerDown",
                                                                 "PointerUp",
                                                                 "PointerClick",
                                                                 "Drag",
                                                                 "Drop",
                                                                 "Scroll",
                                                                 "UpdateSelected",
                                                                 "Select",
                                                                 "Deselect",
                                                                 "Move",
                                                                 "InitializePotentialDrag",
                                                                 "BeginDrag",
                                                                 "EndDrag",
                                                                 "Submit",
                                                                 "Cancel"};
    const auto index = static_cast<std::size_t>(kind);
    return index < std::size(names) ? names[index] : "Unknown";
}

namespace
{

// Move is listed here because it needs axis data instead, which ExecuteKind checks itself. A new
// kind without pointer data has to be added to this list, or it is refused whenever no pointer
// data comes with it.
bool NeedsPointerData(EventTriggerType kind)
{
    switch (kind)
    {
    case EventTriggerType::UpdateSelected:
    case EventTriggerType::Select:
    case EventTriggerType::Deselect:
    case EventTriggerType::Move:
    case EventTriggerType::Submit:
    case EventTriggerType::Cancel:
        return false;
    default:
        return true;
    }
}

// The kind's interface and method on the object; pointer and axis are the data's own type where it has
// one (nullptr otherwise).
bool ExecuteKind(SceneObject* target, BaseEventData& data, PointerEventData* pointer, AxisEventData* axis,
                 EventTriggerType kind)
{
    // Checked before the switch, whose cases dereference pointer and axis without asking. Move
    // with pointer data, for example, has no axis, so it is logged and answered with false, and no
    // handler runs.
    const bool missing =
        kind == EventTriggerType::Move ? axis == nullptr : NeedsPointerData(kind) && pointer == nullptr;
    if (missing)
    {
        EngineLog::LogError(
            std::string("ExecuteEvents: ") + ToString(kind) +
            (kind == EventTriggerType::Move ? " needs axis event data" : " needs pointer event data"));
        return false;
    }
    const char* name = ToString(kind);
    switch (kind)
    {
    case EventTriggerType::PointerEnter:
        return Execute<IPointerEnterHandler>(target, name,
                                             [&](IPointerEnterHandler& h) { h.OnPointerEnter(*pointer); });
    case EventTriggerType::PointerExit:
        return Execute<IPointerExitHandler>(target, name,
                                            [&](IPointerExitHandler& h) { h.OnPointerExit(*pointer); });
    case EventTriggerType::PointerDown:
        return Execute<IPointerDownHandler>(target, name,
                                            [&](IPointerDownHandler& h) { h.OnPointerDown(*pointer); });
    case EventTriggerType::PointerUp:
        return Execute<IPointerUpHandler>(target, name,
                                          [&](IPointerUpHandler& h) { h.OnPointerUp(*pointer); });
    case EventTriggerType::PointerClick:
        return Execute<IPointerClickHandler>(target, name,
                                             [&](IPointerClickHandler& h) { h.OnPointerClick(*pointer); });
    case EventTriggerType::Drag:
        return Execute<IDragHandler>(target, name, [&](IDragHandler& h) { h.OnDrag(*pointer); });
    case EventTriggerType::Drop:
        return Execute<IDropHandler>(target, name, [&](IDropHandler& h) { h.OnDrop(*pointer); });
    case EventTriggerType::Scroll:
        return Execute<IScrollHandler>(target, name, [&](IScrollHandler& h) { h.OnScroll(*pointer); });
    case EventTriggerType::UpdateSelected:
        return Execute<IUpdateSelectedHandler>(target, name,
                                               [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
    case EventTriggerType::Select:
        return Execute<ISelectHandler>(target, name, [&](ISelectHandler& h) { h.OnSelect(data); });
    case EventTriggerType::Deselect:
        return Execute<IDeselectHandler>(target, name, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    case EventTriggerType::Move:
        return Execute<IMoveHandler>(target, name, [&](IMoveHandler& h) { h.OnMove(*axis); });
    case EventTriggerType::InitializePotentialDrag:
        return Execute<IInitializePotentialDragHandler>(
            target, name, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(*pointer); });
    case EventTriggerType::BeginDrag:
        return Execute<IBeginDragHandler>(target, name,
                                          [&](IBeginDragHandler& h) { h.OnBeginDrag(*pointer); });
    case EventTriggerType::EndDrag:
        return Execute<IEndDragHandler>(target, name, [&](IEndDragHandler& h) { h.OnEndDrag(*pointer); });
    case EventTriggerType::Submit:
        return Execute<ISubmitHandler>(target, name, [&](ISubmitHandler& h) { h.OnSubmit(data); });
    case EventTriggerType::Cancel:
        return Execute<ICancelHandler>(target, name, [&](ICancelHandler& h) { h.OnCancel(data); });
    }
    // Reached by a value outside the listed kinds that came with pointer data; without it, the
    // check above has already refused the call.
    EngineLog::LogError("ExecuteEvents: unknown event kind " + std::to_string(static_cast<int>(kind)));
    return false;
}

} // namespace

// Works for the kinds that need only base data as well, such as Select, as the same object is
// passed on as both.
bool ExecuteEvents::Execute(SceneObject* target, PointerEventData& data, EventTriggerType kind)
{
    return ExecuteKind(target, data, &data, nullptr, kind);
}

bool ExecuteEvents::Execute(SceneObject* target, AxisEventData& data, EventTriggerType kind)
{
    return ExecuteKind(target, data, nullptr, &data, kind);
}

// The overload follows the declared type of the argument: pointer data handed over as a
// BaseEventData reference arrives here, and the pointer kinds and Move are then refused.
bool ExecuteEvents::Execute(SceneObject* target, BaseEventData& data, EventTriggerType kind)
{
    return ExecuteKind(target, data, nullptr, nullptr, kind);
}

// Depends on the hit stored at the press, so it stays the same while the pointer moves on to
// surfaces seen through other cameras.
Camera* PointerEventData::pressEventCamera() const
{
    const BaseRaycaster* caster = pointerPressRaycast.module.Get();
    return caster != nullptr ? caster->EventCamera() : nullptr;
}

// Follows the current hit and so can change with each move, or become null when the pointer comes
// over a screen-space canvas or nothing.
Camera* PointerEventData::enterEventCamera() const
{
    const BaseRaycaster* caster = pointerCurrentRaycast.module.Get();
    return caster != nullptr ? caster->EventCamera() : nullptr;
}

} // namespace Platform::Engine
