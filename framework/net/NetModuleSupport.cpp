#include "framework/net/NetModuleSupport.h"

#include <pthread.h>
#include <string>

namespace CorvaFramework
{

void NetRoutine::Stop()
{
    if (Platform::Engine::Behaviour* host = m_Host.Get())
    {
        host->StopRoutine(m_Handle);
    }
    m_Host.Reset();
    m_Handle.Reset();
}

void SetCurrentThreadName(std::string_view name)
{
    constexpr std::size_t kSystemLimit = 15;
    const std::string cut(name.substr(0, kSystemLimit));
    pthread_setname_np(pthread_self(), cut.c_str());
}

} // namespace CorvaFramework
