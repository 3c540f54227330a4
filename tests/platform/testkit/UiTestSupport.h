/*
 * Records what the event system delivers in public counters, strings and event lists that tests
 * read directly, and builds the canvas and rects these components sit on. Button, TextField and
 * DragReceiver handle events but are not graphics, so they need a Panel on the same object to be
 * hit. An event that a component does not handle goes on to its parent, which is how a label
 * inside a button still leads to a click.
 */
#pragma once
// Small UI components for tests: a plain graphic, a label, a button, a password field, a drag and a
// scroll receiver. Each counts what it got, so tests see which element the event system reached.

#include "platform/engine/Canvas.h"
#include "platform/engine/ComponentDump.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Selectable.h"

#include <string>
#include <vector>

namespace CorvaTest
{

// Has no state of its own, so a dump shows just its type name.
class Panel : public Platform::Engine::Graphic
{
};

// A graphic without event handlers: it can be the topmost hit, but the click goes to a parent that
// handles it.
class Label : public Platform::Engine::Graphic
{
public:
    std::string text;
    void DumpState(Platform::Engine::ComponentDump& out) const override
    {
        Graphic::DumpState(out);
        out.Text("text", text);
    }
};

class Button : public Platform::Engine::Selectable, public Platform::Engine::IPointerClickHandler
{
public:
    int clicks = 0;
    int pressesSeen = 0;
    // Starts at -2, which is neither the mouse (-1) nor the first touch (0), so a test can tell
    // that a click really set it.
    int lastPointerId = -2;
    int lastClickCount = 0;

    void OnPointerDown(Platform::Engine::PointerEventData& eventData) override
    {
        // Counted before the base class sees the press, so presses on a button that is not
        // interactable show up as well.
        ++pressesSeen;
        Selectable::OnPointerDown(eventData);
    }
    // A button that is not interactable takes the click (it covers what is below) and ignores it.
    void OnPointerClick(Platform::Engine::PointerEventData& eventData) override
    {
        // Pointer id and click count are stored before the interactable check, so an ignored click
        // changes them too.
        lastPointerId = eventData.pointerId;
        lastClickCount = eventData.clickCount;
        if (IsInteractable())
        {
            ++clicks;
        }
    }
};

// Takes typed text while selected.
class TextField : public Platform::Engine::Selectable, public Platform::Engine::IUpdateSelectedHandler
{
public:
    std::string text;
    bool password = false;
    int selects = 0;
    int deselects = 0;

    void OnUpdateSelected(Platform::Engine::BaseEventData&) override
    {
        // Runs while the field is selected and appends the text typed in that frame: "hello" and
        // later " world" become "hello world".
        text += Platform::Engine::Input::InputString();
    }
    void OnSelect(Platform::Engine::BaseEventData&) override { ++selects; }
    void OnDeselect(Platform::Engine::BaseEventData&) override { ++deselects; }
    void DumpState(Platform::Engine::ComponentDump& out) const override
    {
        Selectable::DumpState(out);
        // The password flag affects the dump alone; the member keeps the plain text, which tests
        // compare.
        if (password)
        {
            out.Secret("text", text);
        }
        else
        {
            out.Text("text", text);
        }
    }
};

class DragReceiver : public Platform::Engine::Behaviour,
                     public Platform::Engine::IBeginDragHandler,
                     public Platform::Engine::IDragHandler,
                     public Platform::Engine::IEndDragHandler,
                     public Platform::Engine::IScrollHandler
{
public:
    // Names the calls in the order they came, so a test can check that "begin" precedes the drags
    // and "end" follows them.
    std::vector<std::string> events;
    Platform::Engine::Vector2 dragged;
    Platform::Engine::Vector2 scrolled;

    void OnBeginDrag(Platform::Engine::PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(Platform::Engine::PointerEventData& eventData) override
    {
        events.push_back("drag");
        // Sums the moves, so the total equals the whole drag however many steps it was split into.
        dragged += eventData.delta;
    }
    void OnEndDrag(Platform::Engine::PointerEventData&) override { events.push_back("end"); }
    void OnScroll(Platform::Engine::PointerEventData& eventData) override
    {
        events.push_back("scroll");
        scrolled += eventData.scrollDelta;
    }
};

// An element with a rect at a fixed place in its parent: anchored bottom-left, pivot bottom-left.
inline Platform::Engine::SceneObject* Element(const std::string& name, Platform::Engine::SceneObject* parent,
                                              Platform::Engine::Vector2 position,
                                              Platform::Engine::Vector2 size)
{
    using namespace Platform::Engine;
    SceneObject* object = SceneObject::Create(name);
    object->SetParent(parent);
    RectTransform& rect = object->AddRectTransform();
    // Both anchors share one point, so the size delta set below is the size itself. With the pivot
    // at the corner as well, the anchored position is the element's lower left corner within its
    // parent.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return object;
}

// The name is the first part of the paths that tests use, as in "Canvas/Window".
inline Platform::Engine::SceneObject* NewCanvas(const std::string& name = "Canvas")
{
    Platform::Engine::SceneObject* object = Platform::Engine::SceneObject::Create(name);
    object->AddComponent<Platform::Engine::Canvas>();
    return object;
}

} // namespace CorvaTest
