// The writer: the first matching rule writes a value.
#include "framework/log/CDebug.h"
#include "framework/serialization/JsonSerializerUtility.h"
#include "framework/serialization/RuntimeValueTypes.h"
#include "framework/serialization/TypeUtility.h"
#include "framework/text/Utf16.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector4.h"
#include "platform/runtime/BoxedDictionary.h"
#include "platform/runtime/BoxedList.h"
#include "platform/runtime/NumberText.h"

#include <cmath>
#include <initializer_list>

namespace CorvaFramework
{

namespace
{

using Platform::Runtime::Boxed;
using Platform::Runtime::BoxedDictionary;
using Platform::Runtime::BoxedList;
using Platform::Runtime::FieldInfo;
using Platform::Runtime::TypeInfo;
using Platform::Runtime::TypeKind;
using J = JsonSerializerUtility;

// Serves two purposes: it selects the wider separator in Value and names the table type that
// Record fills.
constexpr std::string_view kHashtable = "System.Collections.Hashtable";

void AppendUnit(std::string& builder, char16_t unit)
{
    static constexpr char kHex[] = "0123456789abcdef";
    switch (unit)
    {
    case u'\b':
        builder += "\\b";
        return;
    case u'\t':
        builder += "\\t";
        return;
    case u'\n':
        builder += "\\n";
        return;
    case u'\f':
        builder += "\\f";
        return;
    case u'\r':
        builder += "\\r";
        return;
    case u'"':
        builder += "\\\"";
        return;
    case u'\\':
        builder += "\\\\";
        return;
    default:
        break;
    }
    // Everything outside printable ASCII is escaped, so the output is pure ASCII whatever the
    // input holds.
    if (unit >= 32 && unit <= 126)
    {
        builder += static_cast<char>(unit);
        return;
    }
    builder += "\\u";
    // Takes the four hex digits from the highest down: 0x00E9 is written as 0, 0, e, 9.
    for (int shift = 12; shift >= 0; shift -= 4)
    {
        builder += kHex[(unit >> shift) & 0xF];
    }
}

// Appends to the caller's builder while walking the value. The methods return false only when the
// depth limit is passed, and whatever was written up to then stays in the builder, so a caller
// must discard it on failure.
class Writer
{
public:
    explicit Writer(std::string& builder) : m_Out(builder) {}

    bool Value(const Boxed& value, int depth)
    {
        // Values that refer back to themselves also end here instead of recursing without end. A
        // scalar may stand at MAX_DEPTH itself, but a container there would be one level deeper
        // and is refused.
        if (depth > J::MAX_DEPTH)
        {
            return false;
        }
        // Must come first: Scalar dereferences the value's type.
        if (value.IsNull())
        {
            m_Out += "null";
            return true;
        }
        if (const std::string* text = value.AsString())
        {
            return J::SerializeString(*text, m_Out);
        }
        if (const auto dictionary = value.AsDictionary())
        {
            // The separator depends on the dictionary's type: a Hashtable gives {"a":1, "b":2},
            // other dictionaries {"a":1,"b":2}. Both read back the same.
            return Object(*dictionary, dictionary->Type().FullName() == kHashtable ? ", " : ",", depth + 1);
        }
        if (const auto list = value.AsList())
        {
            return Array(list->Items(), depth + 1);
        }
        if (const std::vector<uint8_t>* bytes = value.AsBytes())
        {
            return Bytes(*bytes);
        }
        // Types are compared by address, so a match means exactly this type and makes the cast
        // below valid.
        if (value.Type() == &RuntimeValueTypes::BitArrayType())
        {
            return Bits(static_cast<const BitArray*>(value.Address())->Bits());
        }
        return Scalar(value, depth);
    }

    bool Object(const BoxedDictionary& dictionary, std::string_view separator, int depth)
    {
        if (depth > J::MAX_DEPTH)
        {
            return false;
        }
        m_Out += '{';
        bool first = true;
        for (const auto& [key, item] : dictionary.Entries())
        {
            if (!first)
            {
                m_Out += separator;
            }
            first = false;
            const std::string* text = key.AsString();
            // Keys are quoted whatever their type, so the integer key 5 is written as "5" and
            // comes back from the reader as text.
            J::SerializeString(text != nullptr ? *text : key.ToString(), m_Out);
            m_Out += ':';
            // The depth is passed on unchanged, because Value adds one itself when the item is a
            // container.
            if (!Value(item, depth))
            {
                return false;
            }
        }
        m_Out += '}';
        return true;
    }

    bool Array(const std::vector<Boxed>& items, int depth)
    {
        if (depth > J::MAX_DEPTH)
        {
            return false;
        }
        m_Out += '[';
        for (size_t i = 0; i < items.size(); ++i)
        {
            if (i != 0)
            {
                m_Out += ", ";
            }
            if (!Value(items[i], depth))
            {
                return false;
            }
        }
        m_Out += ']';
        return true;
    }

private:
    // Bytes become an array of numbers, so 1 and 255 give [1, 255]; the reader returns them as a
    // plain list of numbers, not as bytes.
    bool Bytes(const std::vector<uint8_t>& bytes)
    {
        m_Out += '[';
        for (size_t i = 0; i < bytes.size(); ++i)
        {
            m_Out += i == 0 ? "" : ", ";
            J::SerializeNumber(uint64_t{bytes[i]}, m_Out);
        }
        m_Out += ']';
        return true;
    }

    bool Bits(const std::vector<bool>& bits)
    {
        m_Out += '[';
        for (size_t i = 0; i < bits.size(); ++i)
        {
            m_Out += i == 0 ? "" : ", ";
            m_Out += bits[i] ? "true" : "false";
        }
        m_Out += ']';
        return true;
    }

    bool Floats(std::initializer_list<float> components)
    {
        m_Out += '[';
        bool first = true;
        for (const float component : components)
        {
            m_Out += first ? "" : ", ";
            first = false;
            J::SerializeNumber(component, m_Out);
        }
        m_Out += ']';
        return true;
    }

    // The type's kind decides first; types without a kind of their own are then compared by
    // identity, and whatever is left is written as a record.
    bool Scalar(const Boxed& value, int depth)
    {
        const TypeInfo& type = *value.Type();
        switch (type.Kind())
        {
        case TypeKind::Single:
            return J::SerializeNumber(value.Get<float>(), m_Out);
        // Doubles and integers keep every digit rather than going through a single: ids and amounts
        // handed to the SDKs and the payment flow must arrive unchanged. Narrow integers, decimals
        // and characters are values too: written as records they would carry only their type name.
        case TypeKind::Double:
            return J::SerializeNumber(value.Get<double>(), m_Out);
        // Kept apart from the other integers because values above 9223372036854775807 do not fit
        // the int64_t used below.
        case TypeKind::UInt64:
            return J::SerializeNumber(value.Get<uint64_t>(), m_Out);
        case TypeKind::SByte:
        case TypeKind::Byte:
        case TypeKind::Int16:
        case TypeKind::UInt16:
        case TypeKind::Int32:
        case TypeKind::UInt32:
        case TypeKind::Int64:
            return J::SerializeNumber(value.ConvertTo<int64_t>(), m_Out);
        case TypeKind::Decimal:
            // Written without quotes, as a number.
            m_Out += value.ToString();
            return true;
        case TypeKind::Char:
        case TypeKind::Enum:
            // Both are quoted text, so the reader gives back a string and the receiver has to
            // convert it.
            return J::SerializeString(value.ToString(), m_Out);
        case TypeKind::Boolean:
            m_Out += value.Get<bool>() ? "true" : "false";
            return true;
        default:
            break;
        }
        if (&type == &RuntimeValueTypes::DateTimeType())
        {
            return J::SerializeString(value.Get<DateTime>().ToIsoString(), m_Out);
        }
        const EngineTypeSet& engine = TypeUtility::EngineTypes();
        if (&type == engine.vector2)
        {
            const auto v = value.Get<Platform::Engine::Vector2>();
            return Floats({v.x, v.y});
        }
        if (&type == engine.vector3)
        {
            const auto v = value.Get<Platform::Engine::Vector3>();
            return Floats({v.x, v.y, v.z});
        }
        if (&type == engine.vector4)
        {
            const auto v = value.Get<Platform::Engine::Vector4>();
            return Floats({v.x, v.y, v.z, v.w});
        }
        if (&type == engine.quaternion)
        {
            // Written as three Euler angles, not four components, so the text looks just like a
            // Vector3 and only the receiver's target type can tell them apart.
            const auto euler = value.Get<Platform::Engine::Quaternion>().eulerAngles();
            return Floats({euler.x, euler.y, euler.z});
        }
        return Record(value, depth + 1);
    }

    // Public fields up to the first of the record's own type, public readable properties, "__type".
    bool Record(const Boxed& value, int depth)
    {
        const TypeInfo& type = *value.Type();
        // The members are collected in a table first, so that a record goes through the same
        // Object writer as any other dictionary.
        auto table = BoxedDictionary::Create(*Platform::Runtime::TypeRegistry::Instance().Find(kHashtable));
        for (const FieldInfo* field : type.Fields())
        {
            if (field->IsProperty() || !field->IsPublic())
            {
                continue;
            }
            // Stops the field pass altogether: with fields a, next (own type) and b, only a is
            // written. The test comes before the not-serialized one, so a field marked that way
            // stops the pass too. Properties and "__type" still follow.
            if (&field->FieldType() == &type)
            {
                CDebug::LogError("Cannot Serialize " + type.FullName());
                break;
            }
            if (!field->IsNotSerialized())
            {
                table->Set(Boxed(field->Name()), field->GetValue(value));
            }
        }
        // The same list holds fields and properties, so a second pass is needed to take the
        // properties, whichever position they have in it.
        for (const FieldInfo* property : type.Fields())
        {
            if (property->IsProperty() && property->IsPublic() && property->CanRead())
            {
                table->Set(Boxed(property->Name()), property->GetValue(value));
            }
        }
        // The reader looks this member up to create the record again; without it the text would
        // decode to a plain table.
        table->Set(Boxed("__type"), Boxed(type.FullName()));
        return Object(*table, ", ", depth);
    }

    std::string& m_Out;
};

} // namespace

std::optional<std::string> JsonSerializerUtility::Encode(const Boxed& value)
{
    std::string builder;
    if (!SerializeValue(value, builder))
    {
        // The partial text is dropped, so callers get either a complete text or nothing. A null
        // value is no failure and gives "null".
        return std::nullopt;
    }
    return builder;
}

bool JsonSerializerUtility::SerializeValue(const Boxed& value, std::string& builder)
{
    // Appends to the builder without clearing it.
    return Writer(builder).Value(value, 0);
}

bool JsonSerializerUtility::SerializeObject(const BoxedDictionary& table, std::string& builder)
{
    // Depth 1 is what Value would pass for an outermost container. This and SerializeDictionary
    // differ only in the separator.
    return Writer(builder).Object(table, ", ", 1);
}

bool JsonSerializerUtility::SerializeDictionary(const BoxedDictionary& dictionary, std::string& builder)
{
    return Writer(builder).Object(dictionary, ",", 1);
}

bool JsonSerializerUtility::SerializeArray(const BoxedList& list, std::string& builder)
{
    return Writer(builder).Array(list.Items(), 1);
}

bool JsonSerializerUtility::SerializeString(std::string_view text, std::string& builder)
{
    builder += '"';
    for (const char16_t unit : Utf16::FromUtf8(text))
    {
        AppendUnit(builder, unit);
    }
    builder += '"';
    return true;
}

// Non-finite numbers have no JSON form; null keeps the text readable.
bool JsonSerializerUtility::SerializeNumber(float number, std::string& builder)
{
    builder += std::isfinite(number) ? Platform::Runtime::ToString(number) : "null";
    return true;
}

bool JsonSerializerUtility::SerializeNumber(double number, std::string& builder)
{
    // Goes through "R" here, unlike the float overload, which uses the default form.
    builder += std::isfinite(number) ? Platform::Runtime::ToString(number, "R") : "null";
    return true;
}

bool JsonSerializerUtility::SerializeNumber(int32_t number, std::string& builder)
{
    builder += Platform::Runtime::ToString(number);
    return true;
}

bool JsonSerializerUtility::SerializeNumber(int64_t number, std::string& builder)
{
    builder += Platform::Runtime::ToString(number);
    return true;
}

bool JsonSerializerUtility::SerializeNumber(uint64_t number, std::string& builder)
{
    builder += Platform::Runtime::ToString(number);
    return true;
}

} // namespace CorvaFramework
