/*
 * Converts a Keyframe to and from XML, a binary stream, comma-separated text and a record of
 * bytes. Every writer takes its numbers from Fields and every reader ends in Make, so the order of
 * the four floats is fixed in those two places. Each form also has a tangent mode slot in third
 * position, written as 0 and ignored on reading. A change to the order or to that slot has to be
 * made in the writer and the reader of a form together.
 */
#include "framework/serialization/KeyframeSerialize.h"

#include <array>

#include "framework/serialization/BinaryExRecords.h"
#include "framework/serialization/DataSerializeUtility.h"
#include "framework/serialization/StringParseUtility.h"
#include "framework/serialization/XmlIOUtility.h"
#include "platform/engine/math/Keyframe.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

using Platform::Engine::Keyframe;
using Platform::Runtime::Boxed;

namespace
{

// The stored order: in-tangent, out-tangent, (tangent mode), time, value.
std::array<float, 4> Fields(const Boxed& data)
{
    const Keyframe k = data.Get<Keyframe>();
    return {k.inTangent, k.outTangent, k.time, k.value};
}

Boxed Make(float inTangent, float outTangent, float time, float value)
{
    // The constructor takes time and value first, unlike the stored order. All four are floats, so
    // a swapped pair would still compile.
    return Boxed::From(Keyframe(time, value, inTangent, outTangent));
}

} // namespace

void KeyframeSerialize::ToXml(const Boxed& data, pugi::xml_node xml) const
{
    const auto f = Fields(data);
    XmlIOUtility::Write(xml, "inTangent", f[0]);
    XmlIOUtility::Write(xml, "outTangent", f[1]);
    XmlIOUtility::Write(xml, "tangentMode", int32_t{0});
    XmlIOUtility::Write(xml, "time", f[2]);
    XmlIOUtility::Write(xml, "value", f[3]);
}

Boxed KeyframeSerialize::FromXml(pugi::xml_node xml) const
{
    const float inTangent = XmlIOUtility::ReadSingle(xml, "inTangent", 0.0f);
    const float outTangent = XmlIOUtility::ReadSingle(xml, "outTangent", 0.0f);
    XmlIOUtility::ReadInt32(xml, "tangentMode", 0);
    const float time = XmlIOUtility::ReadSingle(xml, "time", 0.0f);
    return Make(inTangent, outTangent, time, XmlIOUtility::ReadSingle(xml, "value", 0.0f));
}

void KeyframeSerialize::ToBinary(const Boxed& data, BinaryWriter& bw) const
{
    const auto f = Fields(data);
    bw.WriteSingle(f[0]);
    bw.WriteSingle(f[1]);
    bw.WriteInt32(0);
    bw.WriteSingle(f[2]);
    bw.WriteSingle(f[3]);
}

Boxed KeyframeSerialize::FromBinary(BinaryReader& br) const
{
    // Each read is its own statement because C++ does not fix the order in which function
    // arguments are evaluated; several reads inside the Make call could mix up the fields.
    const float inTangent = br.ReadSingle();
    const float outTangent = br.ReadSingle();
    // The result is dropped, but the read is needed to move the stream on to the time.
    br.ReadInt32();
    const float time = br.ReadSingle();
    return Make(inTangent, outTangent, time, br.ReadSingle());
}

std::string KeyframeSerialize::ToString(const Boxed& data) const
{
    const auto f = Fields(data);
    return Platform::Runtime::ToString(f[0]) + "," + Platform::Runtime::ToString(f[1]) + ",0," +
           Platform::Runtime::ToString(f[2]) + "," + Platform::Runtime::ToString(f[3]);
}

Boxed KeyframeSerialize::FromString(std::string_view text) const
{
    const std::vector<std::string> items = DataSerializeUtil::Split(text);
    const auto item = [&items](int32_t index)
    { return StringParseUtility::FloatParseListString(items, index, 0.0f); };
    StringParseUtility::IntParseListString(items, 2, 0);
    // Index 2 is the tangent mode and is skipped: "0,1,0,2.5,3" gives in-tangent 0, out-tangent 1,
    // time 2.5 and value 3.
    return Make(item(0), item(1), item(3), item(4));
}

void KeyframeSerialize::ToBinaryEx(const Boxed& data, std::optional<std::vector<uint8_t>>& datas) const
{
    const auto f = Fields(data);
    auto record = std::make_shared<CKeyframe>();
    record->Value1 = f[0];
    record->Value2 = f[1];
    record->Value3 = 0;
    record->Value4 = f[2];
    record->Value5 = f[3];
    datas = BinaryExRecords::ToBytes(Boxed::From(record));
}

Boxed KeyframeSerialize::FromBinaryEx(const std::vector<uint8_t>* datas) const
{
    const auto record = BinaryExRecords::FromBytes<CKeyframe>(datas);
    // Value3 is left out, being the tangent mode slot.
    return Make(record->Value1, record->Value2, record->Value4, record->Value5);
}

} // namespace CorvaFramework
