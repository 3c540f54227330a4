/*
 * Decodes the packed entries in wire order, integers and then texts, into the two maps. A read
 * error leaves UnpackInto as an exception that Parse turns into false.
 */
#include "protocol/messages/CustomInfoData.h"

#include "protocol/messages/scene_records.h"

#include "framework/log/ReceivedValueLine.h"
#include "framework/net/WireReader.h"
#include "framework/text/TextEncoding.h"

#include <algorithm>

namespace NetworkProtocol
{

namespace
{

std::string ReadUtf8(CorvaFramework::WireReader& reader)
{
    // The length is checked before the span is taken, so a negative or overlong one throws instead
    // of reaching ReadSpan.
    const size_t length = reader.CheckCount(reader.Read<int32_t>(), 1);
    return CorvaFramework::TextEncoding::UTF8().GetString(reader.ReadSpan(length));
}

void UnpackInto(CorvaFramework::WireReader& reader, CustomInfoData& data)
{
    for (uint16_t n = reader.Read<uint16_t>(); n > 0; --n)
    {
        std::string name = ReadUtf8(reader);
        // Name and value are read in separate statements to fix their order, and stored only once
        // both are there, so damage never leaves half an entry.
        const int32_t value = reader.Read<int32_t>();
        data.Ints.Set(std::move(name), value);
    }
    for (uint16_t n = reader.Read<uint16_t>(); n > 0; --n)
    {
        std::string name = ReadUtf8(reader);
        std::string value = ReadUtf8(reader);
        data.Texts.Set(std::move(name), std::move(value));
    }
}

} // namespace

bool CustomInfoData::Parse(std::span<const uint8_t> bytes, size_t count, CustomInfoData& out)
{
    // Cleared before the empty check, so a failed call cannot leave values of an earlier record.
    out.Ints.Clear();
    out.Texts.Clear();
    // span::first requires a count within the span, hence the minimum.
    bytes = bytes.first(std::min(count, bytes.size()));
    if (bytes.empty())
    {
        return false;
    }
    CorvaFramework::WireReader reader(bytes);
    try
    {
        UnpackInto(reader, out);
    }
    catch (const CorvaFramework::WireReadError& error)
    {
        static CorvaFramework::ReceivedValueLine s_torn;
        s_torn.Error("CustomInfo Exception : {0}", error.what());
        // What was read before the damage stands: the capacities and appearance values the server
        // sent first still apply.
        return false;
    }
    return true;
}

CustomInfoData CustomInfoData::Unpack(const CUSTOM_INFO& info)
{
    CustomInfoData data;
    Parse(info.buf, info.num, data);
    return data;
}

} // namespace NetworkProtocol
