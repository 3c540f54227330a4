#include "framework/net/ProtocolPackage.h"

#include <algorithm>
#include <ctime>

namespace CorvaFramework
{

namespace
{
// The stamp is informational only; the coarse clock keeps it cheap on the receive path.
std::chrono::system_clock::time_point StampNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec)));
}
} // namespace

ProtocolPackage::ProtocolPackage(uint16_t moudleid, uint16_t protocolid)
{
    Set(moudleid, protocolid);
}

ProtocolPackage::ProtocolPackage(uint16_t moudleid, uint16_t protocolid, std::vector<uint8_t> body)
{
    Set(moudleid, protocolid, std::move(body));
}

void ProtocolPackage::Set(uint16_t moudleid_, uint16_t protocolid_)
{
    moudleid = moudleid_;
    protocolid = protocolid_;
    time = StampNow();
}

void ProtocolPackage::Set(uint16_t moudleid_, uint16_t protocolid_, std::vector<uint8_t> body_)
{
    const size_t length = body_.size();
    Set(moudleid_, protocolid_, std::move(body_), length);
}

void ProtocolPackage::Set(uint16_t moudleid_, uint16_t protocolid_, std::vector<uint8_t> buffer,
                          size_t length)
{
    Set(moudleid_, protocolid_);
    body = std::move(buffer);
    bodyLength = std::min(length, body.size());
}

void ProtocolPackage::Reset()
{
    moudleid = 0;
    protocolid = 0;
    body = {};
    bodyLength = 0;
    NeedLock = false;
}

} // namespace CorvaFramework
