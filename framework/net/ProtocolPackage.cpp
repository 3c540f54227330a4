/*
 * Out-of-line parts of a package: the constructors and the whole-buffer Set pass through the
 * header's Set overloads, which stamp the time with StampNow.
 */
#include "framework/net/ProtocolPackage.h"

#include <ctime>

namespace CorvaFramework
{

std::chrono::system_clock::time_point ProtocolPackage::StampNow() noexcept
{
    timespec now{};
    // Advances only once per kernel tick, so packages set in quick succession can carry equal
    // stamps.
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec)));
}

ProtocolPackage::ProtocolPackage(uint16_t moudleid, uint16_t protocolid)
{
    // Leaves bodyLength at its initial 0, so Body() is empty.
    Set(moudleid, protocolid);
}

ProtocolPackage::ProtocolPackage(uint16_t moudleid, uint16_t protocolid, std::vector<uint8_t> body)
{
    Set(moudleid, protocolid, std::move(body));
}

void ProtocolPackage::Set(uint16_t moudleid_, uint16_t protocolid_, std::vector<uint8_t> body_)
{
    const size_t length = body_.size();
    Set(moudleid_, protocolid_, std::move(body_), length);
}

} // namespace CorvaFramework
