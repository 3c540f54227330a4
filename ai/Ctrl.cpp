/*
 * Sets up a small demonstration behaviour: starting makes a child object, key A schedules the
 * removal of the behaviour's own object, and a tree task plays one animation state.
 */
#include "ai/Ctrl.h"

#include "framework/log/CDebug.h"
#include "platform/engine/ComponentDump.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"

#include <stdexcept>
#include <string>

void Ctrl::Start()
{
    auto* made = Platform::Engine::SceneObject::Create("111111111");
    go = Platform::Engine::ObjectRef<Platform::Engine::SceneObject>(made);
    Platform::Engine::Object::DontDestroyOnLoad(made);
    made->SetParent(&GetSceneObject());
}

void Ctrl::Update()
{
    if (Platform::Engine::Input::GetKeyDown(Platform::Engine::KeyCode::A))
    {
        Invoke(
            "DestroyOwnObject", [this] { Platform::Engine::Object::Destroy(&GetSceneObject()); }, 2.0F);
    }
}

void Ctrl::DumpState(Platform::Engine::ComponentDump& out) const
{
    out.Value("mator", static_cast<bool>(Mator));
    // An empty reference is written as empty text, so its name is not asked for.
    out.Text("go", go ? go->Name() : std::string());
}

BehaviorTree::Task Ctrl::Attack1()
{
    CorvaFramework::CDebug::Log("Attack1");
    Platform::Engine::Animator* animator = Mator.Get();
    // The log line comes first, so a call without an animator still leaves its trace before the
    // error.
    if (animator == nullptr)
    {
        throw std::logic_error("Ctrl.Attack1: no animation controller in Mator");
    }
    animator->Play("chuchang_01");
    // Nothing waits for the animation; FAILURE follows as soon as it was told to play.
    co_yield BehaviorTree::NRESULT::FAILURE;
}
