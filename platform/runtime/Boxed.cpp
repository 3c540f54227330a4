/*
 * Implements the runtime's boxed value: a type pointer beside a storage that holds numbers, texts
 * and enum values directly and records, objects, lists and byte arrays through a shared pointer.
 * The factories check that type and payload fit together, and the accessors rely on that pairing
 * when they cast the shared pointer back. Integer conversions meet in a 128-bit integer, so signed
 * and unsigned 64-bit values take one path and are range-checked at its end. Equals and Hash
 * choose their rule by the same type kinds, so a change to one has to be matched in the other.
 */
#include "platform/runtime/Boxed.h"

#include <array>
#include <cmath>
#include <functional>

#include "platform/runtime/BoxedDictionary.h"
#include "platform/runtime/BoxedList.h"
#include "platform/runtime/NumberText.h"

namespace Platform::Runtime
{

namespace
{

using Int128 = __int128;
using UInt128 = unsigned __int128;

// Joins the three 32-bit words into one 96-bit integer, hi on top. Sign and scale are not part of
// it: 1.50 has mantissa 150 and scale 2.
UInt128 Mantissa(const Decimal& value)
{
    return (static_cast<UInt128>(value.hi) << 64) | (static_cast<UInt128>(value.mid) << 32) | value.lo;
}

// The mantissa and scale without trailing zeros, so equal numbers compare equal.
std::pair<UInt128, unsigned> Normalised(const Decimal& value)
{
    UInt128 mantissa = Mantissa(value);
    unsigned scale = value.Scale();
    // 1.50 goes from (150, 2) to (15, 1), the same pair as 1.5. The loop stops at scale 0, so 100
    // stays (100, 0) and does not lose its own zeros.
    while (scale > 0 && mantissa % 10 == 0)
    {
        mantissa /= 10;
        --scale;
    }
    return {mantissa, mantissa == 0 ? 0 : scale};
}

std::string DigitsOf(UInt128 value)
{
    std::string digits;
    // The test stands at the end so that 0 still yields one digit.
    do
    {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    return digits;
}

std::string DecimalText(const Decimal& value)
{
    std::string digits = DigitsOf(Mantissa(value));
    const unsigned scale = value.Scale();
    if (scale > 0)
    {
        // Pads so that a digit stands before the point. Mantissa 5 with scale 2 is "5", becomes
        // "005" and then "0.05".
        if (digits.size() <= scale)
        {
            digits.insert(0, scale + 1 - digits.size(), '0');
        }
        digits.insert(digits.size() - scale, ".");
    }
    // Zero gets no minus sign even if the sign flag is set. Trailing zeros stay: mantissa 150 with
    // scale 2 prints "1.50".
    return (value.IsNegative() && Mantissa(value) != 0 ? "-" : "") + digits;
}

// The runtime's invariant text of a number: the shared general form for floats, exact digits for
// decimals and integers.
std::string NumberText(const Boxed& value, TypeKind kind)
{
    switch (kind)
    {
    case TypeKind::Single:
        return ToString(value.Get<float>());
    case TypeKind::Double:
        return ToString(value.Get<double>());
    case TypeKind::Decimal:
        return DecimalText(value.Get<Decimal>());
    // Has its own case because values above INT64_MAX would fail the signed conversion used for
    // the other integers.
    case TypeKind::UInt64:
        return ToString(value.Get<uint64_t>());
    default:
        return ToString(value.ConvertTo<int64_t>());
    }
}

// Int64.Parse, or UInt64.Parse beyond it, of the invariant culture.
Int128 ParseIntegerText(std::string_view text)
{
    int64_t value = 0;
    const ParseResult result = ReadInteger(text, INT64_MIN, INT64_MAX, value);
    if (result == ParseResult::Ok)
    {
        return value;
    }
    uint64_t large = 0;
    // Only a text that overflowed the signed range gets a second reading. "9223372036854775808" is
    // one above INT64_MAX and succeeds here, while a malformed text goes straight to the format
    // error.
    if (result == ParseResult::Overflow && ReadUnsigned(text, UINT64_MAX, large) == ParseResult::Ok)
    {
        return large;
    }
    if (result == ParseResult::Overflow)
    {
        throw BoxedOverflowError("Value was either too large or too small.");
    }
    throw BoxedFormatError("Input string was not in a correct format.");
}

double ParseFloatText(std::string_view text)
{
    double value = 0;
    switch (ReadNumber(text, value))
    {
    case ParseResult::Ok:
        return value;
    case ParseResult::Overflow:
        throw BoxedOverflowError("Value was either too large or too small for a Double.");
    default:
        throw BoxedFormatError("Input string was not in a correct format.");
    }
}

// One UTF-16 unit as UTF-8; a lone surrogate becomes U+FFFD as the runtime's encoder writes it.
std::string CharText(char16_t unit)
{
    // Surrogates have no UTF-8 form of their own, so they are replaced before the length is
    // chosen.
    uint32_t code = unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFD : unit;
    std::string text;
    if (code < 0x80)
    {
        text += static_cast<char>(code);
    }
    else if (code < 0x800)
    {
        // Two bytes carry 5 and 6 bits: U+00E9 becomes C3 A9.
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    return text;
}

// The text as one UTF-16 unit, or none when it holds another count of units.
std::optional<char16_t> SingleUnit(std::string_view text)
{
    // The cast keeps bytes from 0x80 up from turning negative where char is signed, which would
    // break the comparisons and shifts below.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    if (text.size() == 1 && byte(0) < 0x80)
    {
        return static_cast<char16_t>(byte(0));
    }
    if (text.size() == 2 && (byte(0) & 0xE0) == 0xC0 && (byte(1) & 0xC0) == 0x80)
    {
        const unsigned code = ((byte(0) & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
        // A code below 0x80 in two bytes is an overlong form and is refused.
        return code >= 0x80 ? std::optional<char16_t>(static_cast<char16_t>(code)) : std::nullopt;
    }
    if (text.size() == 3 && (byte(0) & 0xF0) == 0xE0 && (byte(1) & 0xC0) == 0x80 && (byte(2) & 0xC0) == 0x80)
    {
        const unsigned code = ((byte(0) & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
        // Refuses overlong forms and encoded surrogates. Four-byte sequences match none of the
        // branches, since their characters take two UTF-16 units.
        if (code >= 0x800 && (code < 0xD800 || code > 0xDFFF))
        {
            return static_cast<char16_t>(code);
        }
    }
    return std::nullopt;
}

// Byte arrays are held as a plain vector of bytes, other arrays as a BoxedList. The accessors must
// tell them apart before casting the shared pointer.
bool IsByteArray(const TypeInfo* type)
{
    return type != nullptr && type->IsArray() && type->ElementType()->Kind() == TypeKind::Byte;
}

// Strings are left out because their text lies directly in the box and not behind the shared
// pointer.
bool IsReference(const TypeInfo* type)
{
    return type != nullptr && !type->IsValueType() && !type->IsString();
}

[[noreturn]] void ThrowInvalid(const Boxed& value, std::string_view wanted)
{
    throw BoxedCastError("Invalid cast from '" +
                         (value.IsNull() ? std::string("null") : value.Type()->FullName()) + "' to '" +
                         std::string(wanted) + "'.");
}

// The exact integer behind an integer, character, boolean or enum value; none for others.
std::optional<Int128> ExactInteger(const Boxed& value)
{
    const TypeInfo* type = value.Type();
    if (type == nullptr)
    {
        return std::nullopt;
    }
    // Enums keep their value as a signed 64-bit number. With an underlying UInt64 the bits are
    // read as unsigned, so a stored -1 means 18446744073709551615.
    if (auto raw = value.AsEnum())
    {
        return type->EnumUnderlyingType()->Kind() == TypeKind::UInt64 ? Int128(static_cast<uint64_t>(*raw))
                                                                      : Int128(*raw);
    }
    switch (type->Kind())
    {
    case TypeKind::Boolean:
        return value.Get<bool>() ? 1 : 0;
    case TypeKind::Char:
        return value.Get<char16_t>();
    case TypeKind::SByte:
        return value.Get<int8_t>();
    case TypeKind::Byte:
        return value.Get<uint8_t>();
    case TypeKind::Int16:
        return value.Get<int16_t>();
    case TypeKind::UInt16:
        return value.Get<uint16_t>();
    case TypeKind::Int32:
        return value.Get<int32_t>();
    case TypeKind::UInt32:
        return value.Get<uint32_t>();
    case TypeKind::Int64:
        return value.Get<int64_t>();
    case TypeKind::UInt64:
        return value.Get<uint64_t>();
    default:
        return std::nullopt;
    }
}

// Decimal to integer, rounded half to even as Convert does.
Int128 RoundDecimal(const Decimal& value)
{
    UInt128 mantissa = Mantissa(value);
    UInt128 divisor = 1;
    // Scales up to 28 keep the divisor, and twice the rest, well within 128 bits.
    for (unsigned i = 0; i < value.Scale(); ++i)
    {
        divisor *= 10;
    }
    UInt128 whole = mantissa / divisor;
    const UInt128 rest = mantissa % divisor;
    if (rest * 2 > divisor || (rest * 2 == divisor && (whole & 1) != 0))
    {
        ++whole;
    }
    return value.IsNegative() ? -static_cast<Int128>(whole) : static_cast<Int128>(whole);
}

double DecimalToDouble(const Decimal& value)
{
    double result = static_cast<double>(Mantissa(value));
    result /= std::pow(10.0, static_cast<double>(value.Scale()));
    return value.IsNegative() ? -result : result;
}

// The integer a value converts to: exact for integers, rounded half to even for floats and
// decimals, parsed for texts.
Int128 ConvertInteger(const Boxed& value, std::string_view wanted)
{
    if (value.IsNull())
    {
        throw BoxedCastError("Null object cannot be converted to a value type.");
    }
    const TypeKind kind = value.Type()->Kind();
    // Comes first so that integers never pass through a double, which holds them exactly only up
    // to 2^53.
    if (auto exact = ExactInteger(value))
    {
        return *exact;
    }
    if (kind == TypeKind::Single || kind == TypeKind::Double)
    {
        const double number = kind == TypeKind::Single ? value.Get<float>() : value.Get<double>();
        // nearbyint follows the current rounding mode, which is half to even unless the program
        // changes it.
        const double rounded = std::nearbyint(number);
        // Checked before the cast, because casting NaN, an infinity or a number outside the
        // integer's range is undefined. The caller applies the limits of its own target type
        // afterwards.
        if (!std::isfinite(rounded) || std::fabs(rounded) > 1.8e19)
        {
            throw BoxedOverflowError("Value was either too large or too small for " + std::string(wanted) +
                                     ".");
        }
        return static_cast<Int128>(rounded);
    }
    if (kind == TypeKind::Decimal)
    {
        return RoundDecimal(value.Get<Decimal>());
    }
    if (const std::string* text = value.AsString())
    {
        return ParseIntegerText(*text);
    }
    ThrowInvalid(value, wanted);
}

} // namespace

// --- Decimal ---

std::optional<Decimal> Decimal::FromWords(uint32_t lo, uint32_t mid, uint32_t hi, uint32_t flags)
{
    // Bits 0 to 15 and 24 to 30 must be zero and bits 16 to 23 hold a scale of at most 28; bit 31
    // may be set or not. Flags of 0x00020000 pass with scale 2, while 0x001D0000 asks for 29 and
    // is refused.
    if ((flags & 0x7F00FFFFu) != 0 || ((flags >> 16) & 0xFF) > 28)
    {
        return std::nullopt;
    }
    return Decimal{lo, mid, hi, flags};
}

bool Decimal::NumericEquals(const Decimal& other) const
{
    const auto a = Normalised(*this);
    const auto b = Normalised(other);
    // Zeros are equal whatever their sign flags, so this comes before the sign comparison.
    if (a.first == 0 && b.first == 0)
    {
        return true;
    }
    return a == b && IsNegative() == other.IsNegative();
}

// --- Boxed ---

namespace
{

// The registry's built-in entries never change once it stands, so a boxed text finds its type
// in one table made on first use rather than through the registry.
const TypeInfo& BuiltinType(TypeKind kind)
{
    constexpr int kBuiltins = static_cast<int>(TypeKind::String) + 1;
    // Filled once, and C++ makes other threads wait while the first one fills it. The index is the
    // number of the kind, so the table covers the kinds from 0 up to String.
    static const std::array<const TypeInfo*, kBuiltins> types = []
    {
        std::array<const TypeInfo*, kBuiltins> made{};
        const TypeRegistry& registry = TypeRegistry::Instance();
        for (int kind = 0; kind < kBuiltins; ++kind)
        {
            made[static_cast<size_t>(kind)] = &registry.Builtin(static_cast<TypeKind>(kind));
        }
        return made;
    }();
    const auto index = static_cast<size_t>(kind);
    if (index < types.size() && types[index] != nullptr)
    {
        return *types[index];
    }
    return TypeRegistry::Instance().Builtin(kind); // not a built-in kind: the registry says so
}

} // namespace

Boxed::Boxed(TypeKind builtin, Storage value) : m_Type(&BuiltinType(builtin)), m_Value(std::move(value)) {}

// The storage keeps just the raw number, whether or not the type names a member for it.
Boxed Boxed::Enum(const TypeInfo& type, int64_t value)
{
    if (!type.IsEnum())
    {
        throw std::logic_error("not an enum: " + type.FullName());
    }
    return Boxed(type, Storage(EnumValue{value}));
}

// Takes shared ownership without copying the record; a copy is put off until MutableAddress needs
// one. An empty pointer is an error here, unlike in Object.
Boxed Boxed::Record(const TypeInfo& type, std::shared_ptr<void> value)
{
    if (type.Kind() != TypeKind::ValueRecord || !value)
    {
        throw std::logic_error("not a value record: " + type.FullName());
    }
    return Boxed(type, Storage(Shared{std::move(value)}));
}

Boxed Boxed::Object(const TypeInfo& type, std::shared_ptr<void> object)
{
    // An empty pointer becomes the null box before the type is looked at, so a wrong type goes
    // unnoticed in that case.
    if (!object)
    {
        return Boxed();
    }
    // Value types, strings and the plain Object kind are refused, so the box names a more specific
    // reference type.
    if (!IsReference(&type) || type.Kind() == TypeKind::Object)
    {
        throw std::logic_error("not a reference type: " + type.FullName());
    }
    return Boxed(type, Storage(Shared{std::move(object)}));
}

Boxed Boxed::Bytes(std::vector<uint8_t> bytes)
{
    return Object(TypeOf<std::vector<uint8_t>>(), std::make_shared<std::vector<uint8_t>>(std::move(bytes)));
}

Boxed Boxed::List(std::shared_ptr<BoxedList> list)
{
    if (!list)
    {
        return Boxed();
    }
    // Read before the call below: the order in which arguments are evaluated is not fixed, so
    // within one expression the list might be moved away before Type is asked.
    const TypeInfo& type = list->Type();
    return Object(type, std::move(list));
}

Boxed Boxed::Dictionary(std::shared_ptr<BoxedDictionary> dictionary)
{
    if (!dictionary)
    {
        return Boxed();
    }
    // Taken first for the same reason as in List, before the pointer is moved on.
    const TypeInfo& type = dictionary->Type();
    return Object(type, std::move(dictionary));
}

const std::vector<uint8_t>* Boxed::AsBytes() const noexcept
{
    return IsByteArray(m_Type) ? static_cast<const std::vector<uint8_t>*>(Address()) : nullptr;
}

std::shared_ptr<BoxedList> Boxed::AsList() const noexcept
{
    // The byte array test is essential: its payload is no BoxedList, and the static cast below
    // checks nothing.
    if (m_Type == nullptr || IsByteArray(m_Type) || (!m_Type->IsArray() && !m_Type->IsList()))
    {
        return nullptr;
    }
    return std::static_pointer_cast<BoxedList>(SharedObject());
}

std::shared_ptr<BoxedDictionary> Boxed::AsDictionary() const noexcept
{
    return m_Type != nullptr && m_Type->IsDictionary()
               ? std::static_pointer_cast<BoxedDictionary>(SharedObject())
               : nullptr;
}

std::optional<int64_t> Boxed::AsEnum() const noexcept
{
    // Goes by what the storage holds, not by the type, so it also answers for a null box, with
    // none.
    const EnumValue* value = std::get_if<EnumValue>(&m_Value);
    return value != nullptr ? std::optional<int64_t>(value->raw) : std::nullopt;
}

// Null for a null box and for values held directly, such as numbers and texts. The pointer is
// borrowed and lasts only while some holder keeps the object.
const void* Boxed::Address() const noexcept
{
    const Shared* shared = std::get_if<Shared>(&m_Value);
    return shared != nullptr ? shared->pointer.get() : nullptr;
}

std::shared_ptr<void> Boxed::SharedObject() const noexcept
{
    const Shared* shared = std::get_if<Shared>(&m_Value);
    return shared != nullptr ? shared->pointer : nullptr;
}

void* Boxed::MutableAddress()
{
    Shared* shared = std::get_if<Shared>(&m_Value);
    if (shared == nullptr)
    {
        return nullptr;
    }
    // A record behaves as a value, so one that other boxes share is copied before it is written
    // to, and this box then points to its own copy. Objects of reference types are not copied, so
    // a write through one box is seen by the others that hold the same object.
    if (m_Type->Kind() == TypeKind::ValueRecord && shared->pointer.use_count() > 1)
    {
        shared->pointer = m_Type->CopyRecord(shared->pointer.get());
    }
    return shared->pointer.get();
}

bool Boxed::Equals(const Boxed& other) const
{
    // Types must be identical, so a boxed Int32 of 1 does not equal a boxed Int64 of 1.
    if (m_Type != other.m_Type)
    {
        return false;
    }
    if (m_Type == nullptr)
    {
        return true;
    }
    switch (m_Type->Kind())
    {
    case TypeKind::Single:
    {
        const float a = Get<float>(), b = other.Get<float>();
        // NaN equals NaN here, unlike with the plain operator; otherwise a box holding NaN could
        // not equal itself. 0 and -0 are equal as usual.
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    case TypeKind::Double:
    {
        const double a = Get<double>(), b = other.Get<double>();
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    case TypeKind::Decimal:
        return Get<Decimal>().NumericEquals(other.Get<Decimal>());
    case TypeKind::ValueRecord:
        return m_Type->RecordEquals(Address(), other.Address());
    default:
        break;
    }
    // Lists, byte arrays and other objects compare by identity: two byte arrays with the same
    // content in separate vectors are not equal.
    if (std::holds_alternative<Shared>(m_Value))
    {
        return Address() == other.Address();
    }
    if (std::holds_alternative<EnumValue>(m_Value))
    {
        return AsEnum() == other.AsEnum();
    }
    if (const std::string* text = AsString())
    {
        return *text == *other.AsString();
    }
    // The dereferences rely on the kinds left over being booleans, characters and integers, for
    // which ExactInteger has an answer. A new kind held directly needs its own branch above.
    return *ExactInteger(*this) == *ExactInteger(other);
}

// Values that Equals calls equal must hash alike, so the special cases there come back here.
// Unequal values may share a hash.
std::size_t Boxed::Hash() const
{
    if (m_Type == nullptr)
    {
        return 0;
    }
    switch (m_Type->Kind())
    {
    case TypeKind::Single:
    case TypeKind::Double:
    {
        const double number = m_Type->Kind() == TypeKind::Single ? Get<float>() : Get<double>();
        // NaNs share one fixed number, and 0 and -0 share 0, because Equals treats them as equal
        // although their bits differ.
        return std::isnan(number) ? 0x7FF8 : number == 0 ? 0 : std::hash<double>()(number);
    }
    case TypeKind::Decimal:
    {
        // Hashes the form without trailing zeros, so 1.5 and 1.50 agree. The sign and the upper
        // mantissa bits are left out, which only makes collisions: 1.5 and -1.5 hash alike.
        const auto normal = Normalised(Get<Decimal>());
        return std::hash<uint64_t>()(static_cast<uint64_t>(normal.first)) ^ (normal.second * 0x9E3779B9u);
    }
    case TypeKind::String:
        return std::hash<std::string>()(*AsString());
    case TypeKind::ValueRecord:
        return m_Type->RecordHash(Address());
    default:
        break;
    }
    if (std::holds_alternative<Shared>(m_Value))
    {
        return std::hash<const void*>()(Address());
    }
    if (auto raw = AsEnum())
    {
        return std::hash<int64_t>()(*raw);
    }
    // A UInt64 above INT64_MAX wraps to a negative number here, which does no harm since it is the
    // same for equal values.
    return std::hash<int64_t>()(static_cast<int64_t>(*ExactInteger(*this)));
}

// Null gives an empty text. Values without a text form of their own, such as lists and byte
// arrays, give their type's display name and not their content.
std::string Boxed::ToString() const
{
    if (m_Type == nullptr)
    {
        return {};
    }
    switch (m_Type->Kind())
    {
    case TypeKind::Boolean:
        return Get<bool>() ? "True" : "False";
    case TypeKind::Char:
        return CharText(Get<char16_t>());
    case TypeKind::String:
        return *AsString();
    case TypeKind::Enum:
        return m_Type->EnumToString(*AsEnum());
    case TypeKind::ValueRecord:
    case TypeKind::ClassRecord:
        return m_Type->RecordToString(Address());
    default:
        break;
    }
    if (m_Type->IsNumeric())
    {
        return NumberText(*this, m_Type->Kind());
    }
    return m_Type->DisplayName();
}

void Boxed::ThrowCast(std::string_view wanted) const
{
    ThrowInvalid(*this, wanted);
}

// --- Detail ---

namespace Detail
{

bool ConvertToBoolean(const Boxed& value)
{
    if (value.IsNull())
    {
        throw BoxedCastError("Null object cannot be converted to a value type.");
    }
    if (const std::string* text = value.AsString())
    {
        bool result = false;
        if (!ReadBoolean(*text, result))
        {
            throw BoxedFormatError("String was not recognized as a valid Boolean.");
        }
        return result;
    }
    const TypeKind kind = value.Type()->Kind();
    // Has to come before ExactInteger, which would accept a character as a number.
    if (kind == TypeKind::Char)
    {
        ThrowInvalid(value, "System.Boolean");
    }
    if (kind == TypeKind::Single || kind == TypeKind::Double)
    {
        // Compared without rounding, so 0.5 is true although it would convert to the integer 0.
        // NaN is true as well, as it differs from 0.
        return ConvertToDouble(value) != 0;
    }
    if (kind == TypeKind::Decimal)
    {
        return Mantissa(value.Get<Decimal>()) != 0;
    }
    if (auto exact = ExactInteger(value))
    {
        return *exact != 0;
    }
    ThrowInvalid(value, "System.Boolean");
}

int64_t ConvertToSigned(const Boxed& value, int64_t min, int64_t max)
{
    const Int128 number = ConvertInteger(value, "a signed integer");
    // The limits apply to the rounded number: with a max of 127, 127.4 becomes 127 and passes,
    // while 127.5 rounds to 128 and overflows.
    if (number < min || number > max)
    {
        throw BoxedOverflowError("Value was either too large or too small for a signed integer.");
    }
    return static_cast<int64_t>(number);
}

uint64_t ConvertToUnsigned(const Boxed& value, uint64_t max)
{
    const Int128 number = ConvertInteger(value, "an unsigned integer");
    // -0.5 rounds to 0 and passes; -1 overflows.
    if (number < 0 || number > static_cast<Int128>(max))
    {
        throw BoxedOverflowError("Value was either too large or too small for an unsigned integer.");
    }
    return static_cast<uint64_t>(number);
}

char16_t ConvertToChar(const Boxed& value)
{
    if (const std::string* text = value.AsString())
    {
        // The text must make exactly one UTF-16 unit, so an empty text, two letters or a character
        // beyond U+FFFF end in the format error.
        if (auto unit = SingleUnit(*text))
        {
            return *unit;
        }
        throw BoxedFormatError("String must be exactly one character long.");
    }
    // Object stands in for null, which has no type to ask. ExactInteger then has no answer for it
    // and the cast error names null.
    const TypeKind kind = value.IsNull() ? TypeKind::Object : value.Type()->Kind();
    // Booleans have to be named, since ExactInteger would turn them into 0 or 1.
    if (kind == TypeKind::Boolean || kind == TypeKind::Single || kind == TypeKind::Double ||
        kind == TypeKind::Decimal || !ExactInteger(value))
    {
        ThrowInvalid(value, "System.Char");
    }
    const Int128 number = *ExactInteger(value);
    if (number < 0 || number > 0xFFFF)
    {
        throw BoxedOverflowError("Value was either too large or too small for a character.");
    }
    return static_cast<char16_t>(number);
}

double ConvertToDouble(const Boxed& value)
{
    if (value.IsNull())
    {
        throw BoxedCastError("Null object cannot be converted to a value type.");
    }
    switch (value.Type()->Kind())
    {
    case TypeKind::Single:
        return value.Get<float>();
    case TypeKind::Double:
        return value.Get<double>();
    case TypeKind::Decimal:
        return DecimalToDouble(value.Get<Decimal>());
    case TypeKind::Char:
        // Does not fall through to the default: ThrowInvalid never returns. Without this case a
        // character would convert by its code.
        ThrowInvalid(value, "System.Double");
    default:
        break;
    }
    if (const std::string* text = value.AsString())
    {
        return ParseFloatText(*text);
    }
    if (auto exact = ExactInteger(value))
    {
        return static_cast<double>(*exact);
    }
    ThrowInvalid(value, "System.Double");
}

float ConvertToSingle(const Boxed& value)
{
    // Integers go to the nearest float directly; everything else through double.
    const TypeKind kind = value.IsNull() ? TypeKind::Object : value.Type()->Kind();
    // Characters skip the shortcut and reach ConvertToDouble, which refuses them.
    if (kind != TypeKind::Char)
    {
        if (auto exact = ExactInteger(value))
        {
            // Going through double could round twice. 2^60 + 2^36 + 1 lies just above the middle
            // of two floats and rounds up, but a double drops the 1, leaving an exact tie that
            // rounds down to 2^60.
            return static_cast<float>(*exact);
        }
    }
    return static_cast<float>(ConvertToDouble(value));
}

std::shared_ptr<BoxedList> NewArray(const TypeInfo& arrayType, std::vector<Boxed> items)
{
    return std::make_shared<BoxedList>(arrayType, std::move(items));
}

const std::vector<Boxed>* SequenceItems(const Boxed& value, const TypeInfo& element)
{
    const auto list = value.AsList();
    // The element type must be the very same one, not just a compatible one, and byte arrays give
    // null because AsList does. The pointer is borrowed: the local list is released on return, so
    // value or another holder must keep the list alive while the items are read.
    return list && &list->ElementType() == &element ? &list->Items() : nullptr;
}

std::shared_ptr<void> UpcastShared(const Boxed& value, const TypeInfo& target)
{
    if (value.IsNull() || !IsReference(value.Type()))
    {
        return nullptr;
    }
    const void* part = value.Type()->UpcastTo(value.Address(), target);
    // The new pointer shares ownership of the whole object but points at the part for target,
    // which may lie at another address. The object thus lives on while the part is in use.
    return part == nullptr ? nullptr : std::shared_ptr<void>(value.SharedObject(), const_cast<void*>(part));
}

const TypeInfo& DynamicType(const TypeInfo& fallback, std::type_index dynamic)
{
    const TypeInfo* type = TypeRegistry::Instance().Find(dynamic);
    // An unregistered type, or one that cannot stand in for fallback, is boxed under fallback
    // instead of failing.
    return type != nullptr && type->IsAssignableTo(fallback) ? *type : fallback;
}

} // namespace Detail

} // namespace Platform::Runtime
