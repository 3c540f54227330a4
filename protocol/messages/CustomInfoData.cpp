#include "protocol/messages/CustomInfoData.h"

#include "protocol/messages/scene_records.h"

#include "framework/log/CDebug.h"
#include "framework/net/WireReader.h"
#include "framework/text/TextEncoding.h"

namespace NetworkProtocol
{

namespace
{

std::string ReadUtf8(CorvaFramework::WireReader& reader)
{
    const size_t length = reader.CheckCount(reader.Read<int32_t>(), 1);
    return CorvaFramework::TextEncoding::UTF8().GetString(reader.ReadSpan(length));
}

void UnpackInto(CorvaFramework::WireReader& reader, CustomInfoData& data)
{
    for (uint16_t n = reader.Read<uint16_t>(); n > 0; --n)
    {
        std::string name = ReadUtf8(reader);
        const int32_t value = reader.Read<int32_t>();
        data.Ints.Set(std::move(name), value);
    }
    for (uint16_t n = reader.Read<uint16_t>(); n > 0; --n)
    {
        std::string name = ReadUtf8(reader);
        data.Texts.Set(std::move(name), ReadUtf8(reader));
    }
}

} // namespace

CustomInfoData CustomInfoData::Unpack(const CUSTOM_INFO& info)
{
    CustomInfoData data;
    if (info.buf.empty())
    {
        return data;
    }
    CorvaFramework::WireReader reader(info.buf);
    try
    {
        UnpackInto(reader, data);
    }
    catch (const CorvaFramework::WireReadError& error)
    {
        CorvaFramework::CDebug::LogError(std::string("CustomInfo Exception : ") + error.what());
    }
    return data;
}

} // namespace NetworkProtocol
