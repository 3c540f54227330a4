/*
 * Converts a boxed StringPair to and from comma text, XML and the bytes of a CString2 record. The
 * text and XML writers fetch the pair through PairOf, which insists on both texts before either is
 * dereferenced. Each reader builds a new StringPair and boxes it, and nothing is kept between
 * calls.
 */
#include "framework/serialization/PairStringSerialize.h"

#include <stdexcept>

#include "framework/serialization/BinaryExRecords.h"
#include "framework/serialization/XmlIOUtility.h"

namespace CorvaFramework
{

using Platform::Runtime::Boxed;

namespace
{

const StringPair& PairOf(const Boxed& data)
{
    const StringPair& pair = SerializedObject<StringPair>(data);
    // The callers dereference Key and Value unchecked, so a missing one has to stop here.
    if (!pair.Key || !pair.Value)
    {
        throw std::invalid_argument("a pair of texts needs both its Key and its Value");
    }
    return pair;
}

} // namespace

std::string PairStringSerialize::TextOf(const Boxed& data) const
{
    const StringPair& pair = PairOf(data);
    return *pair.Key + "," + *pair.Value;
}

// A plain cut at every comma: the first two pieces, or two empty texts for fewer than two.
Boxed PairStringSerialize::FromText(std::string_view text) const
{
    auto pair = std::make_shared<StringPair>(std::string(), std::string());
    const size_t first = text.find(',');
    if (first != std::string_view::npos)
    {
        const std::string_view rest = text.substr(first + 1);
        pair->Key = std::string(text.substr(0, first));
        // For "a,b,c", first is 1 and rest is "b,c", so Key becomes "a" and Value "b". Without a
        // second comma the inner find gives npos and substr takes the whole rest.
        pair->Value = std::string(rest.substr(0, rest.find(',')));
    }
    return Boxed::From(pair);
}

void PairStringSerialize::ToXml(const Boxed& data, pugi::xml_node xml) const
{
    const StringPair& pair = PairOf(data);
    XmlIOUtility::Write(xml, "Key", *pair.Key);
    XmlIOUtility::Write(xml, "Value", *pair.Value);
}

Boxed PairStringSerialize::FromXml(pugi::xml_node xml) const
{
    return Boxed::From(std::make_shared<StringPair>(XmlIOUtility::ReadString(xml, "Key"),
                                                    XmlIOUtility::ReadString(xml, "Value")));
}

void PairStringSerialize::ToBinaryEx(const Boxed& data, std::optional<std::vector<uint8_t>>& datas) const
{
    // Copies the texts without going through PairOf, so an absent one is handed to the record as
    // absent.
    const StringPair& pair = SerializedObject<StringPair>(data);
    auto record = std::make_shared<CString2>();
    record->Key = pair.Key;
    record->Value = pair.Value;
    datas = BinaryExRecords::ToBytes(Boxed::From(record));
}

Boxed PairStringSerialize::FromBinaryEx(const std::vector<uint8_t>* datas) const
{
    const auto record = BinaryExRecords::FromBytes<CString2>(datas);
    return Boxed::From(std::make_shared<StringPair>(record->Key, record->Value));
}

} // namespace CorvaFramework
