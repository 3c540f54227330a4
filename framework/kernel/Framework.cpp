/*
 * Builds the kernels through the factory in KernelType order, starts them one after another in a
 * coroutine, and forwards updates and release to those that report themselves created.
 * OnInitialization must run before OnCreate, because it fills the slots OnCreate walks. A config
 * source has to be installed before OnCreate loads the base config, which reads the source once
 * and waits for its pools before the first kernel starts.
 */
#include "framework/kernel/Framework.h"

#include <atomic>
#include <string>

#include "framework/base/TypeName.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/ModulesKernel.h"
#include "framework/log/CDebug.h"
#include "platform/engine/Time.h"

namespace CorvaFramework
{

namespace
{
std::shared_ptr<IBaseConfigSource>& BaseConfigSource()
{
    static std::shared_ptr<IBaseConfigSource> source;
    return source;
}
} // namespace

Framework::Framework() = default;
Framework::~Framework() = default;

void Framework::SetBaseConfigSource(std::shared_ptr<IBaseConfigSource> source)
{
    BaseConfigSource() = std::move(source);
}

HRESULT Framework::OnInitialization()
{
    for (int i = 0; i < static_cast<int>(KernelType::Count); ++i)
    {
        const auto type = static_cast<KernelType>(i);
        const double begin = Platform::Engine::Time::RealtimeSinceStartup();
        std::unique_ptr<IKernel> kernel =
            FrameworkFactory::CreateKernel(std::string("CorvaFramework.") + ToString(type));
        if (!kernel)
        {
            continue;
        }
        // The slot is occupied only when initialisation runs again; the old kernel is released
        // before it is replaced.
        if (m_Kernels[static_cast<size_t>(i)])
        {
            m_Kernels[static_cast<size_t>(i)]->Release();
        }
        m_Kernels[static_cast<size_t>(i)] = std::move(kernel);
        IKernel* created = m_Kernels[static_cast<size_t>(i)].get();
        created->Initialization();
        CDebug::Test("init cost time: {0}, {1}", Platform::Engine::Time::RealtimeSinceStartup() - begin,
                     ToString(type));
        m_TotalCount += created->TotalCount();
    }
    m_IsCreated = true;
    return HRESULT::Succeed;
}

Platform::Routine Framework::LoadBaseConfig()
{
    CDebug::Test("load framework config");
    // This copy keeps the source alive across the frames waited below, even if another is
    // installed meanwhile.
    std::shared_ptr<IBaseConfigSource> source = BaseConfigSource();
    const int count = source ? source->PoolCount() : 0;
    // The end callbacks may come from the config reader thread.
    auto completed = std::make_shared<std::atomic<int>>(0);
    // With no pools no callback would ever set the flag, so it starts true. The callbacks share
    // ownership of both values, so they stay valid on whichever thread a callback runs.
    auto done = std::make_shared<std::atomic<bool>>(count == 0);
    for (int i = 0; i < count; ++i)
    {
        source->LoadAsyn(i, [completed, done, count] {
            // fetch_add returns the count before adding: with 3 pools the last callback gets 2,
            // and 2 + 1 reaches 3.
            if (completed->fetch_add(1) + 1 >= count)
            {
                done->store(true);
            }
        });
    }
    while (!done->load())
    {
        co_await Platform::NextFrame{};
    }
    CDebug::Test("load framework config end. {0}", completed->load());
}

Platform::Routine Framework::OnCreate()
{
    CDebug::Test("create framework");
    co_await LoadBaseConfig();
    for (auto& kernel : m_Kernels)
    {
        if (!kernel)
        {
            continue;
        }
        const double begin = Platform::Engine::Time::RealtimeSinceStartup();
        co_await kernel->Start();
        CDebug::Test("create cost time: {0}, {1}", Platform::Engine::Time::RealtimeSinceStartup() - begin,
                     ShortTypeName(typeid(*kernel)));
        // Taken after the kernel's co_await, so the lock is not held across a suspension; being
        // recursive, it lets a callback subscribe or unsubscribe on the same thread.
        std::lock_guard<std::recursive_mutex> guard(m_CreateCallLock);
        m_CreateCall.Invoke(kernel->TotalCount());
    }
    for (auto& kernel : m_Kernels)
    {
        // Each kernel not yet running costs one extra frame; this does not loop until it runs.
        if (kernel && !kernel->IsRuning())
        {
            CDebug::Log("No IsRuning : {0}", FullTypeName(typeid(*kernel)));
            co_await Platform::NextFrame{};
        }
    }
}

void Framework::Update()
{
    if (!m_IsCreated)
    {
        return;
    }
    for (auto& kernel : m_Kernels)
    {
        if (kernel && kernel->IsCreated())
        {
            kernel->Update();
        }
    }
}

void Framework::Release()
{
    for (auto& kernel : m_Kernels)
    {
        if (kernel && kernel->IsCreated())
        {
            kernel->Release();
        }
    }
}

IKernel* Framework::Find(KernelType type) const
{
    const auto index = static_cast<size_t>(type);
    // The cast turns a negative type into a huge index, so that and Count both give null.
    return index < m_Kernels.size() ? m_Kernels[index].get() : nullptr;
}

Platform::Runtime::EventToken Framework::AddCreateCall(std::function<void(int)> callback)
{
    std::lock_guard<std::recursive_mutex> guard(m_CreateCallLock);
    return m_CreateCall.Add(std::move(callback));
}

void Framework::RemoveCreateCall(Platform::Runtime::EventToken token)
{
    std::lock_guard<std::recursive_mutex> guard(m_CreateCallLock);
    m_CreateCall.Remove(token);
}

ModulesKernel* Kernels::Modules()
{
    if (!Framework::Exists())
    {
        return nullptr;
    }
    return Framework::Instance().Find<ModulesKernel>(KernelType::ModulesKernel);
}

// Stricter than Modules: it stays false until the whole initialisation loop has finished and the
// kernel itself reports created.
bool Kernels::CallCondition(KernelType type)
{
    if (!Framework::Exists() || !Framework::Instance().IsCreated())
    {
        return false;
    }
    IKernel* kernel = Framework::Instance().Find(type);
    return kernel != nullptr && kernel->IsCreated();
}

} // namespace CorvaFramework
