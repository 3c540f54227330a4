#pragma once
// Lazy single instance of an engine behaviour, each on its own hidden scene object that survives
// scene loads. Destroying the registered instance switches the class to quitting for good, so
// nothing re-creates it while the application shuts down.

#include <mutex>
#include <string>

#include "framework/base/ClassState.h"
#include "framework/base/TypeName.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/HideFlags.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/SceneObject.h"

namespace CorvaFramework
{

// Hidden, never saved, kept when unused assets are unloaded.
inline constexpr auto kSingletonHideFlags = static_cast<Platform::Engine::HideFlags>(53);

template <class T> class SingletonBehaviour : public Platform::Engine::Behaviour
{
public:
    // None once the class is quitting.
    static T* Instance()
    {
        State& state = GetState();
        if (state.applicationIsQuitting)
        {
            return nullptr;
        }
        if (!state.instance)
        {
            std::lock_guard<std::recursive_mutex> guard(state.lock);
            if (!state.instance)
            {
                auto* object = Platform::Engine::SceneObject::Create(FullTypeNameOf<T>());
                object->SetHideFlags(kSingletonHideFlags);
                object->template AddComponent<T>(); // its Awake registers it
                Platform::Engine::Object::DontDestroyOnLoad(object);
            }
        }
        return state.instance.Get();
    }

    static bool IsQuitting() { return GetState().applicationIsQuitting; }

    virtual void OnAwake() {}
    virtual void OnStart() {}

protected:
    virtual void OnInheritDestroy() {}

    void Awake() override
    {
        GetState().instance = Platform::Engine::ObjectRef<T>(static_cast<T*>(this));
        GetState().registered = static_cast<T*>(this);
        OnAwake();
    }
    void Start() override { OnStart(); }
    void OnDestroy() override
    {
        State& state = GetState();
        if (state.registered != nullptr)
        {
            OnInheritDestroy();
            state.applicationIsQuitting = true;
            state.instance.Reset();
            state.registered = nullptr;
        }
    }

private:
    struct State
    {
        Platform::Engine::ObjectRef<T> instance;
        std::recursive_mutex lock; // re-entered when Awake asks for Instance
        // Set until a destroy hook of the class runs, whether or not handles already read as none.
        T* registered = nullptr;
        bool applicationIsQuitting = false;
    };
    static State& GetState()
    {
        static State* state = [] {
            static State s;
            ClassState::Register([] {
                s.instance.Reset();
                s.registered = nullptr;
                s.applicationIsQuitting = false;
            });
            return &s;
        }();
        return *state;
    }
};

} // namespace CorvaFramework
