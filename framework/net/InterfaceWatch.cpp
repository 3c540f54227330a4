#include "framework/net/InterfaceWatch.h"

#include "framework/net/NetModuleSupport.h"
#include "framework/net/NetworkUtility.h"

#include <cerrno>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace CorvaFramework
{

using Platform::Engine::NetworkReachability;

namespace
{

// A route netlink socket told of links and addresses coming and going; -1 where the system refuses one.
int OpenChangeSocket()
{
    const int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0)
    {
        return -1;
    }
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    {
        close(fd);
        return -1;
    }
    return fd;
}

// Takes everything waiting on a non-blocking descriptor: its content does not matter, only that
// something came (an overrun, ENOBUFS, also means a change).
void Drain(int fd)
{
    char buffer[4096];
    for (;;)
    {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0 && !(got < 0 && (errno == ENOBUFS || errno == EINTR)))
        {
            return;
        }
    }
}

} // namespace

InterfaceWatch::InterfaceWatch()
{
    m_WakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_WakeFd < 0)
    {
        return; // no thread: each check reads the interfaces itself, as without a watch
    }
    m_ChangeFd = OpenChangeSocket();
    m_Thread = std::thread([this] { Run(); });
}

InterfaceWatch::~InterfaceWatch()
{
    if (m_Thread.joinable())
    {
        m_Stop = true;
        Wake();
        m_Thread.join();
    }
    for (const int fd : {m_WakeFd, m_ChangeFd})
    {
        if (fd >= 0)
        {
            close(fd);
        }
    }
}

void InterfaceWatch::Wake()
{
    const uint64_t one = 1;
    // A full counter (never in practice) already wakes the thread.
    [[maybe_unused]] const ssize_t written = write(m_WakeFd, &one, sizeof one);
}

bool InterfaceWatch::IsNetworkOnline()
{
    if (const auto simulated = Platform::Engine::SystemInfo::SimulatedReachability())
    {
        return *simulated != NetworkReachability::NotReachable;
    }
    if (m_WakeFd < 0)
    {
        return NetworkUtility::ReadInterfaces() != NetworkReachability::NotReachable;
    }
    const int last = m_Last.load();
    // An installed reader tells of no change: it is read on each ask.
    if (m_ChangeFd < 0 || NetworkUtility::HasInterfaceReader())
    {
        m_Asks.fetch_add(1);
        Wake();
    }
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
    pollfd waits[2] = {{m_WakeFd, POLLIN, 0}, {m_ChangeFd, POLLIN, 0}};
    const nfds_t count = m_ChangeFd >= 0 ? 2 : 1;
    while (!m_Stop)
    {
        const NetworkReachability reading = NetworkUtility::ReadInterfaces();
        {
            std::lock_guard<std::mutex> guard(m_Lock);
            m_Last = static_cast<int>(reading);
            ++m_Readings;
        }
        m_Published.notify_all();
        // Asks and changes that came while reading wake it at once; many of them make one reading.
        // No deadline: both sources are local, and the stop comes through the wake event.
        while (!m_Stop && poll(waits, count, -1) < 0 && errno == EINTR)
        {
        }
        Drain(m_WakeFd);
        if (m_ChangeFd >= 0)
        {
            Drain(m_ChangeFd);
        }
    }
}

} // namespace CorvaFramework
