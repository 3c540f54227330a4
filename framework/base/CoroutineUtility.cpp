/*
 * Finds or creates the host on request and remembers it in state shared by the whole class.
 * Instance fills that state under a lock, OnDestroy marks it as quitting, and from then on
 * Instance returns null until ClassState::ResetAll clears both the reference and the flag.
 */
#include "framework/base/CoroutineUtility.h"

#include "framework/base/ClassState.h"
#include "platform/engine/Application.h"
#include "platform/engine/HideFlags.h"
#include "platform/engine/SceneObject.h"

namespace CorvaFramework
{

namespace
{
struct HostState
{
    Platform::Engine::ObjectRef<CoroutineUtility> instance;
    std::recursive_mutex lock;
    bool applicationIsQuitting = false;
};

HostState& State()
{
    static HostState* state = [] {
        static HostState s;
        // Registered inside the static's initialiser, so the reset is added once however often
        // State is called.
        ClassState::Register([] {
            s.instance.Reset();
            s.applicationIsQuitting = false;
        });
        return &s;
    }();
    return *state;
}

// Hidden, not saved in builds, kept when unused assets are unloaded.
constexpr auto kHostHideFlags = static_cast<Platform::Engine::HideFlags>(49);
} // namespace

CoroutineUtility* CoroutineUtility::Instance()
{
    HostState& state = State();
    if (state.applicationIsQuitting)
    {
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    if (!state.instance)
    {
        auto found = Platform::Engine::Object::FindObjectsOfType<CoroutineUtility>(true);
        if (!found.empty())
        {
            state.instance = found.front();
        }
        // Two or more hosts found never lead to another being made; with none found and no
        // reference held, a new one follows.
        if (found.size() < 2 && !state.instance)
        {
            auto* object = Platform::Engine::SceneObject::Create("CorvaFramework.CoroutineUtility");
            object->SetHideFlags(kHostHideFlags);
            state.instance = object->AddComponent<CoroutineUtility>();
            if (Platform::Engine::Application::IsPlaying())
            {
                Platform::Engine::Object::DontDestroyOnLoad(object);
            }
        }
    }
    return state.instance.Get();
}

void CoroutineUtility::OnDestroy()
{
    State().applicationIsQuitting = true;
}

} // namespace CorvaFramework
