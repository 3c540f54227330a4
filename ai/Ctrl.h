#pragma once
// The behaviour-tree library's demonstration behaviour: a method of the form an Action calls, and a key
// that takes its object away.

#include "ai/Task.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/SceneObject.h"

class Ctrl : public Platform::Engine::Behaviour
{
public:
    // Logs "Attack1", plays the state "chuchang_01" on Mator and yields FAILURE; the task ends at its
    // second step. Without a live Mator it fails with an error after the log line.
    BehaviorTree::Task Attack1();

    // The model's animation controller; set by whoever places the behaviour.
    Platform::Engine::ObjectRef<Platform::Engine::Animator> Mator;
    // Made when the behaviour starts: "111111111", kept across scene loads, a child of this object.
    Platform::Engine::ObjectRef<Platform::Engine::SceneObject> go;

    void DumpState(Platform::Engine::ComponentDump& out) const override;

protected:
    void Start() override;
    // Key A destroys this behaviour's object two seconds later.
    void Update() override;
};
