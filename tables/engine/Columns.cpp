/*
 * Holds the non-template part of the column forms: the attribute search behind XmlRow, the width
 * and count checks, key naming, the text pairs and the exceptions for rows that cannot be read or
 * written. The templates in the header call in here column by column, and the checks run before
 * they allocate an array or decode a fixed-width entry. XmlRow alone carries state from one column
 * to the next, its place among the attributes. The other functions work from their arguments, the
 * deployment settings, or the shared serializer hub and record registry, which are made ready
 * before each lookup or conversion.
 */
#include "tables/engine/Columns.h"

#include "framework/serialization/BinaryExRecords.h"
#include "framework/serialization/XmlIOUtility.h"
#include "framework/settings/DeploymentSettings.h"
#include "framework/text/Utf16.h"
#include "platform/runtime/Format.h"
#include "tables/engine/StrictText.h"

namespace CorvaFramework::Columns
{

AttributeFields XmlRow::Missed(std::string_view name)
{
    // The place in the attribute list stays put, so with attributes A, C and columns A, B, C the
    // guess misses B and still finds C next. Setting the flag is what makes Confirmed() look for
    // leftover attributes.
    if (m_Guess)
    {
        m_Guessed = true;
        return {nullptr};
    }
    // Starts from the first attribute, not from the current place, so columns out of file order
    // are found and a repeated name answers its first occurrence.
    for (AttributeFields attribute = AttributeFields::Of(m_Element.first_attribute()); attribute.record != nullptr;
         attribute = attribute.Next())
    {
        if (Named(attribute.Name(), name))
        {
            m_Next = attribute.Next();
            return attribute;
        }
    }
    return {nullptr};
}

std::optional<std::string_view> XmlElementText(pugi::xml_node element, const char* name, std::string& scratch)
{
    std::optional<std::string> text = XmlIOUtility::ReadString(element, name);
    if (!text)
        return std::nullopt;
    // The returned view points into scratch, so the caller must keep scratch alive and unchanged
    // while it uses the text.
    scratch = std::move(*text);
    return std::string_view(scratch);
}

void XmlWrite(pugi::xml_node element, const char* name, std::string_view text)
{
    if (name[0] != '\0' && name[0] != '+')
    {
        // An existing attribute is overwritten, so writing a column twice does not leave two
        // attributes of one name.
        pugi::xml_attribute attribute = element.attribute(name);
        if (!attribute)
            attribute = element.append_attribute(name);
        attribute.set_value(text.data(), text.size());
        return;
    }
    XmlIOUtility::Write(element, name, text);
}

std::string EntryText(const std::vector<uint8_t>& entry)
{
    return Utf16::Sanitize(std::string_view(reinterpret_cast<const char*>(entry.data()), entry.size()));
}

void CheckWidth(const std::vector<uint8_t>& entry, size_t width, const char* name)
{
    // Only too few bytes are refused; a longer entry passes and its extra bytes are not read.
    if (entry.size() < width)
    {
        throw EndOfStreamError(Platform::Runtime::Format("the entry {0} holds {1} bytes of {2}", name,
                                                         static_cast<uint64_t>(entry.size()),
                                                         static_cast<uint64_t>(width)));
    }
}

size_t CheckedCount(int64_t count, size_t available, size_t smallest, const char* name)
{
    // The sign is tested first, since a negative count would turn into a huge unsigned one.
    // Dividing instead of multiplying avoids overflow: with 10 bytes left and elements of at least
    // 4, 10 / 4 = 2, so a count of 3 raises. The smallest size must not be zero.
    if (count < 0 || static_cast<uint64_t>(count) > available / smallest)
    {
        throw InvalidDataError(Platform::Runtime::Format("{0} count {1} does not fit the {2} bytes left", name,
                                                         count, static_cast<uint64_t>(available)));
    }
    return static_cast<size_t>(count);
}

void AppendWrapped(std::string& line, std::string_view text)
{
    line += '(';
    line.append(text);
    line += ')';
}

std::vector<std::string> Pieces(std::string_view item)
{
    // An empty item yields no pieces, which an array's ReadText takes as the sign to keep the
    // column's value.
    return item.empty() ? std::vector<std::string>() : DataSerializeUtil::Split(item);
}

void ThrowNoMember(std::string_view enumName, std::string_view text)
{
    throw std::invalid_argument(
        Platform::Runtime::Format("'{0}' is no member of {1}", std::string(text), std::string(enumName)));
}

const IDataSerialize& SerializerOf(const Platform::Runtime::TypeInfo& type)
{
    DataSerializeUtil::Ready();
    const IDataSerialize* serializer = DataSerializeUtil::GetSerialize(type);
    if (serializer == nullptr)
    {
        throw std::logic_error("no serializer for " + type.FullName());
    }
    return *serializer;
}

std::string LengthKey(const char* name)
{
    return std::string(name) + "_len";
}

std::string ElementKey(const char* name, size_t index)
{
    return std::string(name) + "_" + Platform::Runtime::ToString(static_cast<uint64_t>(index));
}

std::optional<size_t> ExCount(const BinaryExData& datas, const char* name)
{
    // The length entry is itself counted in the map, so this is an upper bound and not an exact
    // match: three elements stored alone make four entries, and a count of 5 raises. Element
    // entries that are missing below the bound are left to ReadEx.
    const std::string key = LengthKey(name);
    const std::vector<uint8_t>* entry = datas.Find(key);
    if (entry == nullptr)
        return std::nullopt;
    // Every element the writer stores has an entry, so a count beyond the map's entries is damage.
    return CheckedCount(FromEntryBytes<int32_t>(*entry, key.c_str()), static_cast<size_t>(datas.Count()), 1,
                        key.c_str());
}

std::string SettingHost(const char* key, const char* fallback)
{
    return DeploymentSettings::GetString(key, fallback);
}

std::string PairText(const TextPair& pair)
{
    std::string text;
    text.reserve(pair.Key.size() + 1 + pair.Value.size());
    text.append(pair.Key).append(1, ',').append(pair.Value);
    return text;
}

TextPair PairOfText(std::string_view text)
{
    const size_t comma = text.find(',');
    // Both texts are present though empty, unlike those of TextPair(), so scripts get "" and not
    // nil. With a comma, "a,b,c" gives the key "a" and the value "b,c".
    if (comma == std::string_view::npos)
        return TextPair(ColumnText(""), ColumnText(""));
    return TextPair(ColumnText(text.substr(0, comma)), ColumnText(text.substr(comma + 1)));
}

void WritePairXml(pugi::xml_node child, const TextPair& pair)
{
    // An absent text still writes its attribute, as empty, so it reads back as a present empty
    // text.
    XmlWrite(child, "Key", pair.Key);
    XmlWrite(child, "Value", pair.Value);
}

TextPair ReadPairXml(pugi::xml_node child)
{
    const auto text = [&](const char* name)
    {
        const pugi::xml_attribute attribute = child.attribute(name);
        return attribute ? ColumnText(attribute.value()) : ColumnText();
    };
    return TextPair(text("Key"), text("Value"));
}

void WritePairBinary(BinaryWriter& writer, const TextPair& pair)
{
    // The byte is 1 even when both texts are absent; such a pair is stored as "," and reads back
    // as two present empty texts.
    writer.WriteByte(1);
    writer.WriteString(PairText(pair));
}

TextPair ReadPairBinary(BinaryReader& reader)
{
    // No string follows a 0 byte, so reading one here would take bytes of the next element.
    if (reader.ReadByte() == 0)
        return TextPair();
    std::string text;
    reader.ReadString(text);
    return PairOfText(text);
}

std::vector<uint8_t> PairBytes(const TextPair& pair)
{
    BinaryExRecords::Register();
    auto record = std::make_shared<CString2>();
    // An absent text leaves the record's field unset, which PairOfBytes turns back into an absent
    // text; assigning it would store an empty one.
    if (!pair.Key.Absent())
        record->Key = pair.Key;
    if (!pair.Value.Absent())
        record->Value = pair.Value;
    return BinaryExRecords::ToBytes(Platform::Runtime::Boxed::From(record)).value_or(std::vector<uint8_t>());
}

TextPair PairOfBytes(const std::vector<uint8_t>& entry)
{
    BinaryExRecords::Register();
    const std::shared_ptr<CString2> record = BinaryExRecords::FromBytes<CString2>(&entry);
    const auto text = [](const std::optional<std::string>& value)
    { return value ? ColumnText(*value) : ColumnText(); };
    return TextPair(text(record->Key), text(record->Value));
}

} // namespace CorvaFramework::Columns

namespace CorvaFramework::Columns
{

void ThrowNoKeyedForm(const char* row)
{
    throw std::logic_error(Platform::Runtime::Format("{0} has no keyed byte form: not implemented", row));
}

void ThrowShortLine(const char* row, size_t items, size_t needed)
{
    // The needed number comes before the found one in the message, the reverse of the parameter
    // order.
    throw std::out_of_range(Platform::Runtime::Format("{0} needs {1} items in its text line, not {2}", row,
                                                      static_cast<uint64_t>(needed),
                                                      static_cast<uint64_t>(items)));
}

void ThrowUnreadItem(const char* row, const char* column, std::string_view item)
{
    throw std::invalid_argument(Platform::Runtime::Format("{0} cannot read '{1}' as its {2} in its text line",
                                                          row, std::string(item), column));
}

} // namespace CorvaFramework::Columns
