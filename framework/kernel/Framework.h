#pragma once
// The container of the framework's kernels: created by the launcher's set-up, started by OnCreate,
// updated once a frame by the application's frame loop and released at quit.

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <typeinfo>

#include "framework/base/Singleton.h"
#include "framework/kernel/Kernel.h"
#include "platform/runtime/Event.h"

namespace CorvaFramework
{

// The framework setting tables loaded before the kernels start. The config layer installs the real
// source; without one there is nothing to load.
class IBaseConfigSource
{
public:
    virtual ~IBaseConfigSource() = default;
    virtual int PoolCount() const = 0;
    // Starts loading pool `index`; `done` may be called on any thread, once.
    virtual void LoadAsyn(int index, std::function<void()> done) = 0;
};

class Framework : public Singleton<Framework>
{
public:
    Framework();
    ~Framework();

    // Constructs and initialises the kernels; always Succeed.
    HRESULT OnInitialization();
    // Loads the framework setting tables, then starts the kernels; ends when all have started.
    Platform::Routine OnCreate();
    void Update();
    void Release();

    IKernel* Find(KernelType type) const;
    // The kernel converted to the requested class; none when none is stored, bad_cast for another class.
    template <class T> T* Find(KernelType type) const
    {
        IKernel* kernel = Find(type);
        if (kernel == nullptr)
        {
            return nullptr;
        }
        T* typed = dynamic_cast<T*>(kernel);
        if (typed == nullptr)
        {
            throw std::bad_cast();
        }
        return typed;
    }

    bool IsCreated() const { return m_IsCreated; }
    int TotalCount() const { return m_TotalCount; }

    // Raised after each kernel has started, with its TotalCount. Subscribing is thread-safe.
    Platform::Runtime::EventToken AddCreateCall(std::function<void(int)> callback);
    void RemoveCreateCall(Platform::Runtime::EventToken token);

    static void SetBaseConfigSource(std::shared_ptr<IBaseConfigSource> source);

private:
    Platform::Routine LoadBaseConfig();

    bool m_IsCreated = false;
    int m_TotalCount = 0;
    std::array<std::unique_ptr<IKernel>, static_cast<size_t>(KernelType::Count)> m_Kernels;
    std::recursive_mutex m_CreateCallLock;
    Platform::Runtime::Event<int> m_CreateCall;
};

class ModulesKernel;

class Kernels
{
public:
    // None before Framework::OnInitialization.
    static ModulesKernel* Modules();
    static bool CallCondition(KernelType type);
};

} // namespace CorvaFramework
