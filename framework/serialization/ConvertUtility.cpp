/*
 * Converts between boxed objects, texts, numbers and bytes through static functions that keep no
 * state between calls. The enumeration functions look members up in the type's own table, after
 * MemberNumber or a width check has brought the number into a comparable form. Colours and vectors
 * are read from the object's text by Floats, which strips the wrapper marks and parses a fixed
 * count of parts. The last group picks a type for a text, an object or a name by trying candidates
 * in a fixed order, where the first match wins.
 */
#include "framework/serialization/ConvertUtility.h"

#include <cmath>
#include <limits>

#include "framework/serialization/BinaryReader.h"
#include "framework/serialization/TypeUtility.h"
#include "framework/text/HexDigit.h"
#include "framework/text/Utf16.h"
#include "platform/engine/EngineLog.h"
#include "platform/runtime/FormatException.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaFramework
{

namespace
{

using Platform::Runtime::ArgumentException;
using Platform::Runtime::Boxed;
using Platform::Runtime::FormatException;
using Platform::Runtime::TypeInfo;
using Platform::Runtime::TypeKind;
using Platform::Runtime::TypeRegistry;

const TypeInfo& Builtin(TypeKind kind)
{
    return TypeRegistry::Instance().Builtin(kind);
}

// An integer or enumeration value as an enumeration member's number (unsigned 64-bit keeps its bits).
std::optional<int64_t> MemberNumber(const Boxed& value)
{
    // Enumeration values are taken first, so the primitive test below only has to judge plain
    // values.
    if (auto raw = value.AsEnum())
    {
        return raw;
    }
    if (value.IsNull() || !value.Type()->IsPrimitive())
    {
        return std::nullopt;
    }
    switch (value.Type()->Kind())
    {
    // These are primitives too, but they do not count as member numbers, so a boxed true never
    // matches the member 1.
    case TypeKind::Boolean:
    case TypeKind::Char:
    case TypeKind::Single:
    case TypeKind::Double:
        return std::nullopt;
    case TypeKind::UInt64:
        // The cast keeps the bit pattern, so the largest unsigned value becomes -1 and can be
        // compared with the signed member numbers.
        return static_cast<int64_t>(value.Get<uint64_t>());
    default:
        return value.ConvertTo<int64_t>();
    }
}

// The number as the enumeration's underlying width stores it, as Enum.ToObject wraps it.
int64_t WrapToWidth(const TypeInfo& enumType, int32_t number)
{
    // Narrow types keep only their low bits: 300 becomes 44 for Byte, and -1 becomes 65535 for
    // UInt16. The default covers Int32 and the 64-bit types, where the number is only
    // sign-extended.
    switch (enumType.EnumUnderlyingType()->Kind())
    {
    case TypeKind::SByte:
        return static_cast<int8_t>(number);
    case TypeKind::Byte:
        return static_cast<uint8_t>(number);
    case TypeKind::Int16:
        return static_cast<int16_t>(number);
    case TypeKind::UInt16:
        return static_cast<uint16_t>(number);
    case TypeKind::UInt32:
        return static_cast<uint32_t>(number);
    default:
        return number;
    }
}

// Math.Round then a cast to int, as the runtime does on x86: NaN and values out of range give
// the integer's minimum.
int32_t RoundChannel(float channel)
{
    // In the default rounding mode halves go to the even neighbour: 0.5 gives 127.5, which becomes
    // 128.
    const float rounded = std::nearbyint(channel * 255.0f);
    // The range test is negated as a whole so that NaN, which fails both comparisons, also lands
    // here. The upper bound is exclusive because 2147483648 is exact as a float while the largest
    // int is not. Casting an out-of-range float would be undefined behaviour.
    if (!(rounded >= -2147483648.0f && rounded < 2147483648.0f))
    {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(rounded);
}

bool IsNumberBlank(char16_t unit)
{
    return unit == u' ' || (unit >= 0x09 && unit <= 0x0D);
}

// Byte.Parse of a hexadecimal pair: blanks around allowed, at least one digit.
float HexChannel(std::u16string_view pair)
{
    while (!pair.empty() && IsNumberBlank(pair.front()))
    {
        pair.remove_prefix(1);
    }
    while (!pair.empty() && IsNumberBlank(pair.back()))
    {
        pair.remove_suffix(1);
    }
    if (pair.empty())
    {
        throw FormatException();
    }
    int value = 0;
    for (const char16_t unit : pair)
    {
        const int digit = HexDigitValue(unit);
        if (digit < 0)
        {
            throw FormatException();
        }
        // HexToColor passes two units at a time, so the value stays within 255: "c8" gives 12 * 16
        // + 8 = 200. A pair with one blank, such as " f", gives 15.
        value = value * 16 + digit;
    }
    return static_cast<float>(value) / 255.0f;
}

void RemoveAll(std::string& text, std::string_view part)
{
    // The search resumes at the cut itself, because the following text has moved up to that place.
    // The part must not be empty: erasing nothing would find the same place for ever.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
    {
        text.erase(at, part.size());
    }
}

// The object's text without the wrapper marks, split at ",", its first `count` parts as floats.
template <size_t N>
std::array<float, N> Floats(const Boxed& value, std::initializer_list<std::string_view> marks)
{
    if (value.IsNull())
    {
        throw ArgumentException("Object reference not set to an instance of an object.");
    }
    std::string text = value.ToString();
    for (const std::string_view mark : marks)
    {
        RemoveAll(text, mark);
    }
    std::array<float, N> numbers{};
    std::string_view rest = text;
    for (size_t i = 0; i < N; ++i)
    {
        // A null data pointer means the previous part was the last one. A trailing comma leaves an
        // empty view that is not null, so for three numbers "1,2" ends here, while "1,2," goes on
        // to parse an empty third part. Parts after the first N are never looked at.
        if (rest.data() == nullptr)
        {
            throw std::out_of_range("Index was outside the bounds of the array.");
        }
        const size_t comma = rest.find(',');
        // The part is cut before the comma, so the group separators that TryParseSingle accepts
        // never occur here.
        if (!ConvertDetail::TryParseSingle(rest.substr(0, comma), numbers[i]))
        {
            throw FormatException();
        }
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return numbers;
}

void AppendWord(std::vector<uint8_t>& bytes, uint32_t word)
{
    // Low byte first: 0x01020304 is appended as 04 03 02 01, the order WordAt reads back.
    for (int shift = 0; shift < 32; shift += 8)
    {
        bytes.push_back(static_cast<uint8_t>(word >> shift));
    }
}

uint32_t WordAt(std::span<const uint8_t> bytes, size_t offset)
{
    // Each byte is widened to unsigned 32 bits before its shift, so a top byte of 0x80 or more
    // does not run into a sign bit. The caller must make sure that four bytes lie at the offset.
    return uint32_t{bytes[offset]} | (uint32_t{bytes[offset + 1]} << 8) |
           (uint32_t{bytes[offset + 2]} << 16) | (uint32_t{bytes[offset + 3]} << 24);
}

} // namespace

bool ConvertDetail::TryParseSingle(std::string_view text, float& value)
{
    if (text.find(',') == std::string_view::npos)
    {
        return Platform::Runtime::TryParse(text, value);
    }
    std::string plain;
    plain.reserve(text.size());
    // Commas are dropped only after a digit and before the first ".", "e" or "E"; others stay in
    // the text for the parser to judge. Group sizes are not checked: "1,234.5" becomes "1234.5",
    // and "1,2" becomes "12".
    bool digitSeen = false;
    bool integral = true;
    for (const char c : text)
    {
        if (integral)
        {
            if (c >= '0' && c <= '9')
            {
                digitSeen = true;
            }
            else if (c == ',' && digitSeen)
            {
                continue;
            }
            else if (c == '.' || c == 'e' || c == 'E')
            {
                integral = false;
            }
        }
        plain += c;
    }
    return Platform::Runtime::TryParse(std::string_view(plain), value);
}

// ---- Enumerations ----

bool ConvertUtility::IsEnumDefined(const TypeInfo& enumType, const Boxed& nameOrNumber)
{
    if (!enumType.IsEnum())
    {
        return false;
    }
    if (const std::string* name = nameOrNumber.AsString())
    {
        return enumType.FindEnumMember(std::string_view(*name)) != nullptr;
    }
    // Only the number is compared, so a value of another enumeration counts as defined when its
    // number is a member here.
    const std::optional<int64_t> number = MemberNumber(nameOrNumber);
    return number && enumType.FindEnumMember(*number) != nullptr;
}

bool ConvertUtility::TryGetIndexByEnum(const TypeInfo& enumType, std::string_view name, int32_t& number)
{
    // Set before any test, so the caller sees -1 whenever the answer is false.
    number = -1;
    const Platform::Runtime::EnumMember* member = enumType.IsEnum() ? enumType.FindEnumMember(name) : nullptr;
    if (member == nullptr)
    {
        return false;
    }
    // The width is tested after the lookup, so an unknown name gives false for an enumeration of
    // any width, and only a found member can throw.
    if (enumType.EnumUnderlyingType()->Kind() != TypeKind::Int32)
    {
        throw Platform::Runtime::BoxedCastError("Specified cast is not valid.");
    }
    number = static_cast<int32_t>(member->value);
    return true;
}

bool ConvertUtility::TryGetEnumByIndex(const TypeInfo& enumType, int32_t number, std::string& name)
{
    name.clear();
    if (!enumType.IsEnum())
    {
        return false;
    }
    // Here the width is tested before the lookup, so an enumeration of another width throws even
    // for a number that is no member.
    if (enumType.EnumUnderlyingType()->Kind() != TypeKind::Int32)
    {
        throw ArgumentException("Enum underlying type and the object must be same type: " +
                                enumType.FullName());
    }
    const Platform::Runtime::EnumMember* member = enumType.FindEnumMember(int64_t{number});
    if (member == nullptr)
    {
        return false;
    }
    name = member->name;
    return true;
}

Boxed ConvertUtility::IntToEnum(const Boxed& enumValue, int32_t number)
{
    if (!enumValue.AsEnum())
    {
        return Boxed();
    }
    // Only the type of enumValue is used; its own number plays no part in the result.
    return Boxed::Enum(*enumValue.Type(), WrapToWidth(*enumValue.Type(), number));
}

// ---- Colours and vectors ----

std::string ConvertUtility::ColorToHex(const Platform::Engine::Color& color)
{
    std::string text;
    for (const float channel : {color.r, color.g, color.b, color.a})
    {
        // X2 is a minimum width and channels are not clamped: 1.0 gives "FF", but 2.0 gives 510
        // and so "1FE", which makes the text longer than eight digits.
        text += Platform::Runtime::ToString(RoundChannel(channel), "X2");
    }
    return text;
}

Platform::Engine::Color ConvertUtility::HexToColor(std::string_view text)
{
    // Working in UTF-16 units makes the padding and the pairs count characters rather than UTF-8
    // bytes.
    std::u16string digits = Utf16::FromUtf8(text);
    std::erase(digits, u'#');
    if (digits.size() < 8)
    {
        // A text without alpha becomes opaque: "#FF0000" is read as "FF0000ff". Three digits are
        // not a short form: "F00" becomes "F00fffff", with the pairs F0, 0f, ff, ff. Units after
        // the eighth are ignored.
        digits.append(8 - digits.size(), u'f');
    }
    const std::u16string_view view = digits;
    return {HexChannel(view.substr(0, 2)), HexChannel(view.substr(2, 2)), HexChannel(view.substr(4, 2)),
            HexChannel(view.substr(6, 2))};
}

Platform::Engine::Color ConvertUtility::GetColor(const Boxed& value)
{
    const auto n = Floats<4>(value, {"RGBA(", ")"});
    // The numbers are used as channels directly, with no scaling from bytes.
    return {n[0], n[1], n[2], n[3]};
}

Platform::Engine::Vector2 ConvertUtility::GetVector2(const Boxed& value)
{
    const auto n = Floats<2>(value, {"(", ")"});
    return {n[0], n[1]};
}

Platform::Engine::Vector3 ConvertUtility::GetVector3(const Boxed& value)
{
    const auto n = Floats<3>(value, {"(", ")"});
    return {n[0], n[1], n[2]};
}

Platform::Engine::Vector4 ConvertUtility::GetVector4(const Boxed& value)
{
    const auto n = Floats<4>(value, {"(", ")"});
    return {n[0], n[1], n[2], n[3]};
}

// ---- 64-bit ids as text ----

std::string ConvertUtility::uLong2Str(uint64_t value)
{
    std::string text;
    // The loop body runs at least once, so 0 gives "0" and not an empty text. Each remainder goes
    // in front of the earlier ones: 1000 is 31 * 32 + 8 and gives "v8".
    do
    {
        text.insert(text.begin(), NUMS[value % 32]);
        value /= 32;
    } while (value != 0);
    return text;
}

uint64_t ConvertUtility::Str2uLong(std::string_view text)
{
    uint64_t value = 0;
    for (const char16_t c : Utf16::FromUtf8(text))
    {
        // A unit outside the digit set still takes up a place: "v8" gives 31 * 32 + 8 = 1000, but
        // "V8" gives 0 * 32 + 8 = 8.
        const uint64_t digit = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'a' && c <= u'v' ? c - u'a' + 10 : 0;
        value = value * 32 + digit; // wraps modulo 2 to the 64, as the sum of digit times power does
    }
    return value;
}

// ---- Decimals and single bytes ----

std::vector<uint8_t> ConvertUtility::DecimalToBytes(const Platform::Runtime::Decimal& value)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(16);
    for (const uint32_t word : {value.lo, value.mid, value.hi, value.flags})
    {
        AppendWord(bytes, word);
    }
    return bytes;
}

Platform::Runtime::Decimal ConvertUtility::BytesToDecimal(std::span<const uint8_t> bytes)
{
    // The integer division lets 16 to 19 bytes through, which also guarantees that the last word,
    // read at offset 12, lies inside the span.
    if (bytes.size() / 4 != 4)
    {
        throw ArgumentException("Decimal byte array constructor requires an array of length four containing "
                                "valid decimal bytes.");
    }
    const auto value = Platform::Runtime::Decimal::FromWords(WordAt(bytes, 0), WordAt(bytes, 4),
                                                             WordAt(bytes, 8), WordAt(bytes, 12));
    if (!value)
    {
        throw ArgumentException("Decimal byte array constructor requires an array of length four containing "
                                "valid decimal bytes.");
    }
    return *value;
}

std::vector<uint8_t> ConvertUtility::ByteToBytes(uint8_t value)
{
    return {value};
}

std::vector<uint8_t> ConvertUtility::SByteToBytes(int8_t value)
{
    // The cast keeps the bits, so -1 is stored as 255 and BytesToSByte turns it back into -1.
    return {static_cast<uint8_t>(value)};
}

uint8_t ConvertUtility::BytesToByte(std::span<const uint8_t> bytes, int32_t)
{
    if (bytes.empty())
    {
        throw EndOfStreamError("Unable to read beyond the end of the stream.");
    }
    return bytes[0];
}

int8_t ConvertUtility::BytesToSByte(std::span<const uint8_t> bytes)
{
    return static_cast<int8_t>(BytesToByte(bytes, 0));
}

// ---- Objects ----

std::string ConvertUtility::ObjectToString(const Boxed& value)
{
    return value.ToString();
}

const TypeInfo& ConvertUtility::GetStringConvertType(std::string_view text)
{
    int32_t integer = 0;
    // The order matters because a text such as "12" reads both as an integer and as a float.
    // "3000000000" does not fit 32 bits and falls through to Single.
    if (Platform::Runtime::TryParse(text, integer))
    {
        return Builtin(TypeKind::Int32);
    }
    float single = 0;
    if (ConvertDetail::TryParseSingle(text, single))
    {
        return Builtin(TypeKind::Single);
    }
    bool boolean = false;
    if (Platform::Runtime::TryParse(text, boolean))
    {
        return Builtin(TypeKind::Boolean);
    }
    return Builtin(TypeKind::String);
}

const TypeInfo* ConvertUtility::GetObjectType(const Boxed& value)
{
    if (value.IsNull())
    {
        return nullptr;
    }
    const TypeInfo& type = *value.Type();
    switch (type.Kind())
    {
    case TypeKind::String:
    case TypeKind::Single:
    case TypeKind::Boolean:
    case TypeKind::Int32:
        return &type;
    default:
        break;
    }
    const EngineTypeSet& engine = TypeUtility::EngineTypes();
    for (const TypeInfo* candidate :
         {engine.vector2, engine.vector3, engine.vector4, engine.color, engine.quaternion})
    {
        // Only the short name is compared, and the engine's own type is returned instead of the
        // value's type.
        if (type.Name() == candidate->Name())
        {
            return candidate;
        }
    }
    // The scene-object type is tried before the base object type, which would otherwise answer for
    // scene objects as well.
    for (const TypeInfo* candidate : {engine.sceneObject, engine.object})
    {
        if (type.IsAssignableTo(*candidate))
        {
            return candidate;
        }
    }
    return nullptr;
}

const TypeInfo* ConvertUtility::GetObjectTypeByName(std::optional<std::string_view> name)
{
    if (!name || name->empty() || *name == "Null")
    {
        return nullptr;
    }
    const EngineTypeSet& engine = TypeUtility::EngineTypes();
    for (const TypeInfo* candidate :
         {&Builtin(TypeKind::Boolean), &Builtin(TypeKind::Int32), &Builtin(TypeKind::Single),
          &Builtin(TypeKind::String), engine.vector2, engine.vector3, engine.vector4, engine.color,
          engine.sceneObject, engine.object})
    {
        // The comparison is exact, so the runtime's names are needed: "Int32" is found, "int" is
        // not.
        if (candidate->Name() == *name)
        {
            return candidate;
        }
    }
    return nullptr;
}

std::string_view ConvertUtility::GetAssembly()
{
    return Platform::Runtime::kGameAssembly;
}

// Defined here so that the Get template in the header can log without including the engine log.
void ConvertUtility::LogConversionFailure(const std::exception& error)
{
    Platform::Engine::EngineLog::LogException(error);
}

} // namespace CorvaFramework
