/*
 * Recognises the keep-alive return by its two ids and stores the time of its arrival, each arrival
 * replacing the one before. OnFrame stores through Note, which reads the clock given at
 * construction.
 */
#include "protocol/messages/KeepAliveReturn.h"

#include "protocol/messages/gs_keepalive.h"

#include <chrono>
#include <utility>

namespace NetworkProtocol
{

KeepAliveReturn::KeepAliveReturn(Clock now) : m_Now(std::move(now)) {}

bool KeepAliveReturn::IsKeepAliveReturn(uint16_t moudleid, uint16_t protocolid)
{
    return moudleid == ClientKeepAliveRet::moudleid && protocolid == ClientKeepAliveRet::protocolid;
}

bool KeepAliveReturn::OnFrame(uint16_t moudleid, uint16_t protocolid)
{
    if (!IsKeepAliveReturn(moudleid, protocolid))
    {
        return false;
    }
    Note();
    return true;
}

void KeepAliveReturn::Note()
{
    m_LastArrival.store(m_Now(), std::memory_order_release);
}

int64_t KeepAliveReturn::UtcSeconds()
{
    using namespace std::chrono;
    const int64_t ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    int64_t seconds = ms / 1000;
    const int64_t rest = ms % 1000;
    // The rest is in milliseconds: 2500 stays at 2 seconds, 2501 becomes 3, and 3500 becomes 4.
    if (rest > 500 || (rest == 500 && seconds % 2 != 0))
    {
        ++seconds;
    }
    return seconds;
}

} // namespace NetworkProtocol
