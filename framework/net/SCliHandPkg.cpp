/*
 * Packs the hand packet into its fixed bytes and reads the server's reply record back, both
 * through the little-endian wire codecs.
 */
#include "framework/net/SCliHandPkg.h"

#include "framework/net/WireReader.h"
#include "framework/net/WireWriter.h"

#include <algorithm>

namespace CorvaFramework
{

std::array<uint8_t, SCliHandPkg::Length> SCliHandPkg::Encode() const
{
    WireWriter writer;
    writer.Write<int32_t>(Length);
    writer.Write<uint32_t>(dwVersion);
    writer.Write<uint32_t>(zone);
    std::array<uint8_t, Length> bytes{};
    // Three four-byte fields make exactly the 12 bytes of Length.
    std::copy_n(writer.Bytes().begin(), Length, bytes.begin());
    return bytes;
}

std::optional<SCliHandPkgRet> SCliHandPkgRet::Parse(std::span<const uint8_t> bytes)
{
    if (bytes.size() < static_cast<size_t>(Length))
    {
        return std::nullopt;
    }
    // Longer input is accepted and its tail ignored; 16 bytes hold all four reads, so none can
    // throw.
    WireReader reader(bytes.first(Length));
    if (reader.Read<int32_t>() != Length)
    {
        return std::nullopt;
    }
    SCliHandPkgRet ret;
    ret.dwRet = reader.Read<uint32_t>();
    ret.iOverload = reader.Read<int32_t>();
    ret.iDelay = reader.Read<int32_t>();
    return ret;
}

} // namespace CorvaFramework
