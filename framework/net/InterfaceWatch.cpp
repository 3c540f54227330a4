#include "framework/net/InterfaceWatch.h"

#include "framework/net/NetModuleSupport.h"
#include "framework/net/NetworkUtility.h"

namespace CorvaFramework
{

using Platform::Engine::NetworkReachability;

InterfaceWatch::InterfaceWatch()
{
    m_Thread = std::thread([this] { Run(); });
}

InterfaceWatch::~InterfaceWatch()
{
    m_Stop = true;
    m_Asked.fetch_add(1);
    m_Asked.notify_one();
    m_Thread.join();
}

bool InterfaceWatch::IsNetworkOnline()
{
    if (const auto simulated = Platform::Engine::SystemInfo::SimulatedReachability())
    {
        return *simulated != NetworkReachability::NotReachable;
    }
    const int last = m_Last.load();
    m_Asked.fetch_add(1);
    m_Asked.notify_one();
    return last != static_cast<int>(NetworkReachability::NotReachable);
}

std::optional<NetworkReachability> InterfaceWatch::LastReading() const
{
    const int last = m_Last.load();
    return last == kNone ? std::nullopt
                         : std::optional<NetworkReachability>(static_cast<NetworkReachability>(last));
}

uint64_t InterfaceWatch::Readings() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Readings;
}

bool InterfaceWatch::WaitForReadings(uint64_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_Lock);
    return m_Published.wait_for(lock, timeout, [&] { return m_Readings >= count; });
}

bool InterfaceWatch::WaitForReading(NetworkReachability reading, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_Lock);
    return m_Published.wait_for(lock, timeout, [&] { return m_Last.load() == static_cast<int>(reading); });
}

void InterfaceWatch::Run()
{
    SetCurrentThreadName("net-ifaddrs");
    uint32_t seen = m_Asked.load();
    while (!m_Stop)
    {
        const NetworkReachability reading = NetworkUtility::ReadInterfaces();
        {
            std::lock_guard<std::mutex> guard(m_Lock);
            m_Last = static_cast<int>(reading);
            ++m_Readings;
        }
        m_Published.notify_all();
        // Asks made while reading wake it at once; many asks make one reading.
        m_Asked.wait(seen);
        seen = m_Asked.load();
    }
}

} // namespace CorvaFramework
