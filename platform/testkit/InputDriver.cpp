/*
 * Queues touches, keys, button clicks and object messages, then steps the engine so that they are
 * processed. Press and release are queued on either side of at least one frame, so the client can
 * see the pressed state. The static methods hold no state, and the touch helpers rely on UiDriver
 * for path lookup, whose exception leaves before any input is queued.
 */
#include "platform/testkit/InputDriver.h"

#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/ImmediateGUI.h"
#include "platform/engine/ObjectMessages.h"

#include <algorithm>

namespace Platform::Testkit
{

using Engine::TouchPhase;

namespace
{

void Step(int frames = 1)
{
    for (int i = 0; i < frames; ++i)
    {
        Engine::EngineInstance::Get().Step();
    }
}

UiHit TouchElement(std::string_view path, int heldFrames)
{
    Engine::SceneObject& element = UiDriver::Find(path);
    const Engine::Vector2 point = UiDriver::ScreenPoint(path);
    // Cast before the press, because handlers run by the touch may move, cover or destroy what was
    // under the finger.
    const auto hits = Engine::EventSystem::Current().RaycastAll(point);
    UiHit hit{Engine::ObjectRef<Engine::SceneObject>(&element), point,
              hits.empty() ? Engine::ObjectRef<Engine::SceneObject>() : hits.front().sceneObject};
    InputDriver::Touch(0, point, TouchPhase::Began);
    // Touch has already run the press frame, so a hold of 3 runs 1 + 3 + 1 = 5 frames; negative
    // counts become 0.
    Step(std::max(heldFrames, 0));
    InputDriver::Touch(0, point, TouchPhase::Ended);
    return hit;
}

} // namespace

void InputDriver::QueueTouch(int fingerId, Engine::Vector2 point, TouchPhase phase)
{
    Engine::Input::QueueTouch(fingerId, point, phase);
}

void InputDriver::Touch(int fingerId, Engine::Vector2 point, TouchPhase phase)
{
    QueueTouch(fingerId, point, phase);
    Step();
}

UiHit InputDriver::TapElement(std::string_view path)
{
    return TouchElement(path, 0);
}

UiHit InputDriver::HoldElement(std::string_view path, int frames)
{
    return TouchElement(path, frames);
}

void InputDriver::PressKey(Engine::KeyCode key)
{
    HoldKey(key, 0);
}

void InputDriver::HoldKey(Engine::KeyCode key, int frames)
{
    Engine::Input::QueueKeyDown(key);
    // The extra frame takes the key press itself.
    Step(1 + std::max(frames, 0));
    Engine::Input::QueueKeyUp(key);
    Step();
}

bool InputDriver::ClickButton(std::string_view label)
{
    Engine::GUI::QueueButtonClick(label);
    Step();
    return Engine::GUI::ButtonClickTaken();
}

bool InputDriver::PostObjectMessage(std::string_view objectName, std::string_view method,
                                    std::string_view text)
{
    const bool posted = Engine::ObjectMessages::SendToObject(objectName, method, text);
    // The frame runs even when the post was refused.
    Step();
    return posted;
}

} // namespace Platform::Testkit
