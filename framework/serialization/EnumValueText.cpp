#include "framework/serialization/EnumValueText.h"

#include <limits>

#include "platform/runtime/NumberText.h"

namespace CorvaFramework::EnumValueText
{

using Platform::Runtime::ParseResult;
using Platform::Runtime::TypeInfo;
using Platform::Runtime::TypeKind;

namespace
{

struct Range
{
    int64_t min;
    int64_t max;
};

Range RangeOf(TypeKind kind)
{
    switch (kind)
    {
    case TypeKind::SByte:
        return {INT8_MIN, INT8_MAX};
    case TypeKind::Byte:
        return {0, UINT8_MAX};
    case TypeKind::Int16:
        return {INT16_MIN, INT16_MAX};
    case TypeKind::UInt16:
        return {0, UINT16_MAX};
    case TypeKind::UInt32:
        return {0, UINT32_MAX};
    case TypeKind::Int64:
        return {INT64_MIN, INT64_MAX};
    default:
        return {INT32_MIN, INT32_MAX};
    }
}

[[noreturn]] void NotAMember(const TypeInfo& enumType, std::string_view text)
{
    throw Platform::Runtime::FormatException("Requested value '" + std::string(text) + "' was not found in " +
                                             enumType.FullName() + ".");
}

} // namespace

int64_t Parse(const TypeInfo& enumType, std::string_view text)
{
    if (const auto* member = enumType.FindEnumMember(text))
    {
        return member->value;
    }
    const TypeInfo* underlying = enumType.EnumUnderlyingType();
    const TypeKind kind = underlying != nullptr ? underlying->Kind() : TypeKind::Int32;
    if (kind == TypeKind::UInt64)
    {
        uint64_t value = 0;
        if (Platform::Runtime::ReadUnsigned(text, UINT64_MAX, value) != ParseResult::Ok)
        {
            NotAMember(enumType, text);
        }
        return static_cast<int64_t>(value);
    }
    const Range range = RangeOf(kind);
    int64_t value = 0;
    if (Platform::Runtime::ReadInteger(text, range.min, range.max, value) != ParseResult::Ok)
    {
        NotAMember(enumType, text);
    }
    return value;
}

std::string Number(const TypeInfo& enumType, int64_t raw)
{
    const TypeInfo* underlying = enumType.EnumUnderlyingType();
    if (underlying != nullptr && underlying->Kind() == TypeKind::UInt64)
    {
        return Platform::Runtime::ToString(static_cast<uint64_t>(raw));
    }
    return Platform::Runtime::ToString(raw);
}

} // namespace CorvaFramework::EnumValueText
