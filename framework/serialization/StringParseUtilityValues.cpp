// Parse and print of values of StringParseUtility: the parser registry, dispatch by type, the
// fixed-syntax vector, colour, curve and gradient texts, the text conversions and the numbers with
// defaults.
#include "framework/serialization/StringParseUtility.h"

#include "platform/runtime/Boxed.h"
#include "platform/runtime/FormatException.h"
#include "platform/runtime/OrderedDictionary.h"

#include <array>
#include <initializer_list>
#include <unordered_map>

namespace CorvaFramework
{
using Platform::Engine::Color;
using Platform::Engine::Gradient;
using Platform::Engine::GradientAlphaKey;
using Platform::Engine::GradientColorKey;
using Platform::Engine::Keyframe;
using Platform::Engine::Quaternion;
using Platform::Engine::Rect;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;
using Platform::Engine::Vector4;
using Platform::Runtime::Decimal;
using Platform::Runtime::FormatException;

namespace StringParseDetail
{
// `chars` is a set, not a prefix or suffix: with " ()" the text " (1,2) " becomes "1,2". The
// result is a view into the caller's text, and empty when nothing but such characters is there.
std::string_view TrimChars(std::string_view text, std::string_view chars) noexcept
{
    const size_t begin = text.find_first_not_of(chars);
    if (begin == std::string_view::npos)
    {
        return {};
    }
    return text.substr(begin, text.find_last_not_of(chars) - begin + 1);
}

// Keeps empty parts, so n separators always give n + 1 parts: "1,,2" yields "1", "" and "2". Even
// the empty text gives one empty part, which is why ParseCurve and ParseGradient may read
// `parts[0]` unchecked. The parts are views into the text.
std::vector<std::string_view> SplitAt(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    size_t begin = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, begin))
    {
        parts.push_back(text.substr(begin, at - begin));
        begin = at + 1;
    }
    parts.push_back(text.substr(begin));
    return parts;
}

void ThrowNullText()
{
    throw std::invalid_argument("str is null");
}

void ThrowNoTextForm(std::type_index type)
{
    throw std::invalid_argument(std::string("no text form for the type ") + type.name());
}

// The integer reading is tried first, so "0" is false and "2" or "-1" is true. Whatever does not
// read as a 32-bit integer goes to the runtime's boolean parser, which raises when that fails too.
bool ParseBoolean(std::string_view text)
{
    int32_t number = 0;
    if (Platform::Runtime::TryParse(text, number))
    {
        return number != 0;
    }
    return Platform::Runtime::Parse<bool>(text);
}

char16_t ParseChar(std::string_view text)
{
    // Counts UTF-16 units, so a character beyond U+FFFF, being two units, is refused just like the
    // empty text.
    if (Utf16::Length(text) != 1)
    {
        throw FormatException("String must be exactly one character long.");
    }
    return Utf16::UnitAt(text, 0);
}

std::string CharToString(char16_t unit)
{
    return Utf16::ToUtf8(std::u16string_view(&unit, 1));
}

// Collects the digits in one integer and counts those behind the point as the scale: "-12.50"
// gives mantissa 1250, scale 2 and the sign, so the trailing zero is kept. "5." and ".5" both
// read, a lone "." does not. Excess digits give none instead of being rounded.
std::optional<Decimal> ReadDecimal(std::string_view text)
{
    text = Utf16::TrimWhiteSpace(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
    {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    unsigned __int128 mantissa = 0;
    // The largest 96-bit number. The mantissa is checked after each digit, so it is at most ten
    // times this plus 9 before a check, which 128 bits hold easily.
    const unsigned __int128 limit = (static_cast<unsigned __int128>(1) << 96) - 1;
    unsigned scale = 0;
    bool point = false;
    bool digits = false;
    for (const char c : text)
    {
        // A second point fails this condition, falls through to the digit test and is refused
        // there.
        if (c == '.' && !point)
        {
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
        {
            return std::nullopt;
        }
        digits = true;
        mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
        if (mantissa > limit)
        {
            return std::nullopt;
        }
        if (point && ++scale > 28)
        {
            return std::nullopt;
        }
    }
    if (!digits)
    {
        return std::nullopt;
    }
    // The scale sits from bit 16 up and the sign in bit 31: scale 2 with a minus gives 0x80020000.
    // The casts below cut the mantissa into three 32-bit words, lowest first.
    const uint32_t flags = (scale << 16) | (negative ? 0x80000000u : 0u);
    return Decimal::FromWords(static_cast<uint32_t>(mantissa), static_cast<uint32_t>(mantissa >> 32),
                              static_cast<uint32_t>(mantissa >> 64), flags);
}

Decimal ParseDecimal(std::string_view text)
{
    const std::optional<Decimal> value = ReadDecimal(text);
    if (!value)
    {
        throw FormatException("Input string was not in a correct format.");
    }
    return *value;
}

std::string DecimalToString(const Decimal& value)
{
    return Platform::Runtime::Boxed(value).ToString();
}

// Looks at the first character alone, so "-" and "3x" also answer true. That is enough to tell a
// number from an enumeration member name, which cannot begin with a digit or a sign.
bool StartsLikeNumber(std::string_view text) noexcept
{
    return !text.empty() &&
           ((text.front() >= '0' && text.front() <= '9') || text.front() == '-' || text.front() == '+');
}

// Joins the named values by bitwise OR: two names with the values 1 and 4 give 5. White space
// around each name is dropped, and a single name that `lookup` does not find fails the whole text.
int64_t ParseEnumNames(std::string_view text, std::type_index enumType, EnumMemberLookup lookup)
{
    if (text.empty())
    {
        throw std::invalid_argument("Must specify valid information for parsing in the string.");
    }
    int64_t combined = 0;
    for (const std::string_view part : SplitAt(text, ','))
    {
        const std::string_view name = Utf16::TrimWhiteSpace(part);
        int64_t value = 0;
        if (!lookup(enumType, name, value))
        {
            throw std::invalid_argument("Requested value '" + std::string(name) + "' was not found.");
        }
        combined |= value;
    }
    return combined;
}
} // namespace StringParseDetail

namespace
{
using namespace StringParseDetail;

using ParserMap = std::unordered_map<std::type_index, std::unique_ptr<StringParser>>;

// The bare map, without the built-in parsers being ensured. Insert must use this and not
// Registry(), because it runs while Registry() is still initialising its static, and entering that
// again would be undefined behaviour.
ParserMap& Parsers()
{
    static ParserMap parsers;
    return parsers;
}

void Insert(std::type_index type, std::unique_ptr<StringParser> parser)
{
    // An existing entry is left untouched by try_emplace, so the first parser for a type stays in
    // place when the second is refused.
    if (!Parsers().try_emplace(type, std::move(parser)).second)
    {
        throw Platform::Runtime::ArgumentException(std::string("a parser is registered for ") + type.name());
    }
}

template <class T> void Register()
{
    Insert(typeid(T), std::make_unique<typename ParserOf<T>::type>());
}

// The registry is filled once, before its first use, and only read afterwards.
const ParserMap& Registry()
{
    // The language runs this initialiser once, even when several threads arrive together; the
    // others wait until the map is filled. That covers the built-in parsers only, as the map
    // itself has no lock for later insertions.
    static const bool ready = []
    {
        Register<Vector2>();
        Register<Vector3>();
        Register<Vector4>();
        Register<Rect>();
        Register<Quaternion>();
        Register<Color>();
        Register<Platform::Engine::Color32>();
        Register<Curve>();
        Register<Gradient>();
        return true;
    }();
    (void)ready;
    return Parsers();
}

// The primitive and text types that Parse and ToString serve by run-time type.
struct BoxedForm
{
    // Both pointers of a form belong to the same type T, and `print` expects the box to hold
    // exactly that T.
    std::any (*parse)(std::string_view text);
    std::string (*print)(const std::any& value);
};

template <class T> std::any ParseBoxed(std::string_view text)
{
    // The std::type_identity argument selects the compile-time Parse; passing a std::type_index
    // would lead back to the run-time dispatch that calls this function.
    return StringParseUtility::Parse(std::type_identity<T>{}, text);
}

template <class T> std::string PrintBoxed(const std::any& value)
{
    // The cast raises std::bad_any_cast for any other type. The run-time ToString avoids that by
    // choosing the form from `value.type()`.
    return StringParseUtility::ToString(std::any_cast<const T&>(value));
}

template <class T> std::pair<const std::type_index, BoxedForm> Form()
{
    return {typeid(T), BoxedForm{&ParseBoxed<T>, &PrintBoxed<T>}};
}

// Looks up the exact type: a boxed `const char*` is not a std::string and finds no form. The table
// never changes after its construction, so the returned pointer stays valid.
const BoxedForm* PrimitiveForm(std::type_index type)
{
    static const std::unordered_map<std::type_index, BoxedForm> forms{
        Form<bool>(),    Form<int8_t>(),   Form<uint8_t>(),     Form<int16_t>(),  Form<uint16_t>(),
        Form<int32_t>(), Form<uint32_t>(), Form<int64_t>(),     Form<uint64_t>(), Form<float>(),
        Form<double>(),  Form<char16_t>(), Form<std::string>(), Form<Decimal>(),
    };
    const auto found = forms.find(type);
    return found != forms.end() ? &found->second : nullptr;
}

// Quotes the caller's whole text, not the part that failed. Since it never returns, callers can
// index their parts directly after a failed count has been sent here.
[[noreturn]] void CannotConvert(std::string_view text, std::string_view type)
{
    throw FormatException("String " + std::string(text) + " can't convert to " + std::string(type) + "!");
}

// Trims parentheses from each part because key groups are split at commas without regard to
// nesting: "(0.5,1)" arrives as "(0.5" and "1)".
float ReadFloat(std::string_view part)
{
    return Platform::Runtime::Parse<float>(TrimChars(part, StringParseUtility::TRIM_CHARS));
}

int32_t ReadInt(std::string_view part)
{
    return Platform::Runtime::Parse<int32_t>(TrimChars(part, StringParseUtility::TRIM_CHARS));
}

// Exactly N parts, each a float.
template <size_t N> std::array<float, N> FixedNumbers(std::string_view text, std::string_view type)
{
    // The outer parentheses go before the split, and each part then loses white space only: "(1,
    // 2, 3)" reads, while "(1),(2)" leaves "1)" and fails. The count is checked before the first
    // number is read.
    const std::vector<std::string_view> parts = SplitAt(TrimChars(text, StringParseUtility::TRIM_CHARS), ',');
    if (parts.size() != N)
    {
        CannotConvert(text, type);
    }
    std::array<float, N> numbers{};
    for (size_t i = 0; i < N; ++i)
    {
        numbers[i] = Platform::Runtime::Parse<float>(Utf16::TrimWhiteSpace(parts[i]));
    }
    return numbers;
}

// The out-forms: the value, or the fallback and false on any failure.
template <class T, class Read> bool TryRead(T& value, const T& fallback, Read&& read)
{
    try
    {
        // The assignment happens only once `read` has succeeded. After a failure the caller's
        // earlier value does not survive either: it is replaced by the fallback.
        value = read();
        return true;
    }
    catch (const std::exception&)
    {
        value = fallback;
        return false;
    }
}

// Used as a set of characters at both ends, so "RGBA(1, 0, 0)" and "(1, 0, 0)" both shrink to "1,
// 0, 0". Lower-case letters are not in it and make the number fail.
constexpr std::string_view ColorTrimChars = "RGBA() ";

// ",(" the numbers joined by "," ")": one key of a curve or gradient text.
void AppendKey(std::string& text, std::initializer_list<float> numbers)
{
    // Stands before the first number as the opening parenthesis and becomes a comma afterwards, so
    // {0.5, 1} is appended as ",(0.5,1)".
    char separator = '(';
    text += ',';
    for (const float number : numbers)
    {
        text += separator;
        Platform::Runtime::AppendNumber(text, number);
        separator = ',';
    }
    text += ')';
}

// The type of the default value selects the number type, and with it the accepted range:
// "3000000000" reads as int64_t but gives the default for int32_t.
template <class T> T ParseOr(std::string_view text, T defaultValue)
{
    T value{};
    return !text.empty() && Platform::Runtime::TryParse(text, value) ? value : defaultValue;
}

template <class T> T ParseItemOr(std::span<const std::string> items, int32_t index, T defaultValue)
{
    // The sign is tested before the index is converted to the unsigned size type.
    if (index < 0 || static_cast<size_t>(index) >= items.size())
    {
        return defaultValue;
    }
    return ParseOr(std::string_view(items[static_cast<size_t>(index)]), defaultValue);
}
} // namespace

// ---- Registry and dispatch ---------------------------------------------------------------------

const StringParser* StringParseUtility::GetParser(std::type_index type)
{
    // The registry keeps ownership of the parser. Entries are never removed or replaced, so the
    // pointer remains valid.
    const ParserMap& parsers = Registry();
    const auto found = parsers.find(type);
    return found != parsers.end() ? found->second.get() : nullptr;
}

void StringParseUtility::AddParser(std::type_index type, std::unique_ptr<StringParser> parser)
{
    // The built-in parsers must be in the map first. Otherwise a new parser for, say, Vector2
    // would be accepted here, and the later built-in registration would be the one to raise.
    Registry();
    Insert(type, std::move(parser));
}

std::any StringParseUtility::Parse(std::type_index type, std::optional<std::string_view> text)
{
    if (!text)
    {
        ThrowNullText();
    }
    // The primitive forms are asked before the registry, so a parser added for one of their types
    // would not be reached from here.
    if (const BoxedForm* form = PrimitiveForm(type))
    {
        return form->parse(*text);
    }
    if (const StringParser* parser = GetParser(type))
    {
        return parser->Parse(*text);
    }
    // Ends the function by throwing, which is why no return follows.
    ThrowNoTextForm(type);
}

std::any StringParseUtility::Parse(std::type_index type, std::optional<std::string_view> text,
                                   std::optional<std::string_view> defaultValue)
{
    try
    {
        return Parse(type, text);
    }
    catch (const std::exception&)
    {
        // Runs outside the try block, so a default that does not read, or a null one, raises to
        // the caller. A type without a text form fails both times.
        return Parse(type, defaultValue);
    }
}

std::string StringParseUtility::ToString(const std::any& value)
{
    if (!value.has_value())
    {
        return {};
    }
    // The same order as in the run-time Parse, so a boxed value is printed by the form that also
    // reads its type.
    if (const BoxedForm* form = PrimitiveForm(value.type()))
    {
        return form->print(value);
    }
    if (const StringParser* parser = GetParser(value.type()))
    {
        return parser->ToString(value);
    }
    ThrowNoTextForm(value.type());
}

// ---- Fixed syntax ----------------------------------------------------------------------------

Vector2 StringParseUtility::ParseVector2(std::string_view text)
{
    const auto [x, y] = FixedNumbers<2>(text, "Vector2");
    return {x, y};
}

Vector3 StringParseUtility::ParseVector3(std::string_view text)
{
    const auto [x, y, z] = FixedNumbers<3>(text, "Vector3");
    return {x, y, z};
}

Vector4 StringParseUtility::ParseVector4(std::string_view text)
{
    const auto [x, y, z, w] = FixedNumbers<4>(text, "Vector4");
    return {x, y, z, w};
}

Quaternion StringParseUtility::ParseQuaternion(std::string_view text)
{
    const auto [x, y, z, w] = FixedNumbers<4>(text, "Quaternion");
    return {x, y, z, w};
}

Rect StringParseUtility::ParseRect(std::string_view text)
{
    const auto [x, y, width, height] = FixedNumbers<4>(text, "Rect");
    // The last two numbers are the size, not the opposite corner: "(1,2,3,4)" starts at (1,2), 3
    // wide and 4 high.
    return {x, y, width, height};
}

bool StringParseUtility::ParseVector2(std::string_view text, Vector2& value)
{
    // With one argument the call inside the lambda selects the raising overload, so both forms
    // share one reading of the text. The other out-forms work the same way.
    return TryRead(value, Vector2::zero(), [&] { return ParseVector2(text); });
}

bool StringParseUtility::ParseVector3(std::string_view text, Vector3& value)
{
    return TryRead(value, Vector3::zero(), [&] { return ParseVector3(text); });
}

bool StringParseUtility::ParseVector4(std::string_view text, Vector4& value)
{
    return TryRead(value, Vector4::zero(), [&] { return ParseVector4(text); });
}

bool StringParseUtility::ParseQuaternion(std::string_view text, Quaternion& value)
{
    // Falls back to the identity rotation, since four zeros would not describe a rotation.
    return TryRead(value, Quaternion::identity(), [&] { return ParseQuaternion(text); });
}

Color StringParseUtility::ParseColor(std::string_view text)
{
    // Goes through ParseArray, where an empty item is zero: "1,,0" reads as red 1, green 0, blue
    // 0. The vector forms refuse such a text. The empty text gives no items and fails the count
    // below.
    const std::vector<float> c = ParseArray<float>(TrimChars(text, ColorTrimChars));
    if (c.size() != 3 && c.size() != 4)
    {
        CannotConvert(text, "Color");
    }
    return {c[0], c[1], c[2], c.size() == 4 ? c[3] : 1.0f};
}

Color StringParseUtility::ParseColorByte(std::string_view text)
{
    // Reading as uint8_t makes a channel such as 300 or -1 fail instead of wrapping.
    const std::vector<uint8_t> c = ParseArray<uint8_t>(TrimChars(text, ColorTrimChars));
    if (c.size() != 3 && c.size() != 4)
    {
        CannotConvert(text, "ColorByte");
    }
    // The conversion to float comes before the division; integers would give 0 for everything
    // below 255. Byte 51 becomes 0.2.
    const auto channel = [](uint8_t byte) { return static_cast<float>(byte) / 255.0f; };
    return {channel(c[0]), channel(c[1]), channel(c[2]), c.size() == 4 ? channel(c[3]) : 1.0f};
}

bool StringParseUtility::ParseColor(std::string_view text, Color& color)
{
    return TryRead(color, Color::white(), [&] { return ParseColor(text); });
}

bool StringParseUtility::ParseColorByte(std::string_view text, Color& color)
{
    return TryRead(color, Color::white(), [&] { return ParseColorByte(text); });
}

// ---- Curves and gradients ----------------------------------------------------------------------

Curve StringParseUtility::ParseCurve(std::string_view text)
{
    // Split without trimming the whole text, as ReadInt and ReadFloat clean each part.
    // "(1,(0,0,0,0.5,2))" gives the six parts "(1", "(0", "0", "0", "0.5" and "2))", which is one
    // key with time 0.5 and value 2.
    const std::vector<std::string_view> parts = SplitAt(text, ',');
    const int32_t count = ReadInt(parts[0]);
    // Computed in 64 bits so that a huge count cannot overflow. A negative count is refused as
    // well: -1 asks for -4 parts, and there is always at least one. The reserve and the part
    // indexes below rely on this check.
    if (static_cast<int64_t>(parts.size()) != int64_t{5} * count + 1)
    {
        CannotConvert(text, "Curve");
    }
    std::vector<Keyframe> keys;
    keys.reserve(static_cast<size_t>(count));
    for (size_t at = 1; at < parts.size(); at += 5)
    {
        const float inTangent = ReadFloat(parts[at]);
        const float outTangent = ReadFloat(parts[at + 1]);
        ReadInt(parts[at + 2]); // the tangent mode, which keyframes do not keep
        const float time = ReadFloat(parts[at + 3]);
        const float value = ReadFloat(parts[at + 4]);
        // The constructor takes time and value first, whereas the text has the tangents first.
        keys.emplace_back(time, value, inTangent, outTangent);
    }
    return Curve(std::move(keys));
}

bool StringParseUtility::ParseCurve(std::string_view text, std::optional<Curve>& curve)
{
    return TryRead(curve, std::optional<Curve>(), [&] { return std::optional<Curve>(ParseCurve(text)); });
}

std::string StringParseUtility::ToString(const Curve& curve)
{
    // Writes the numbers in the order ParseCurve reads them. A curve without keys becomes "(0)",
    // which has the one part that a count of 0 calls for.
    std::string text = "(" + Platform::Runtime::ToString(curve.keys.size());
    for (const Keyframe& key : curve.keys)
    {
        AppendKey(text, {key.inTangent, key.outTangent, 0.0f, key.time, key.value}); // no tangent mode
    }
    return text + ")";
}

Gradient StringParseUtility::ParseGradient(std::string_view text)
{
    const std::vector<std::string_view> parts = SplitAt(text, ',');
    // Called before each group of parts is indexed, first for the colour keys and then for the
    // alpha keys, since the second count is itself one of the parts.
    const auto partsFor = [&](int64_t needed)
    {
        if (static_cast<int64_t>(parts.size()) < needed)
        {
            CannotConvert(text, "Gradient");
        }
    };
    const int32_t colorCount = ReadInt(parts[0]);
    // A negative count has to stop here: converted to size_t for the reserve below, -1 would
    // become an enormous size.
    if (colorCount < 0)
    {
        CannotConvert(text, "Gradient");
    }
    // With two colour keys, 4 * 2 + 2 = 10 parts are needed: the count at 0, the keys at 1 to 8
    // and the alpha-key count at 9.
    partsFor(int64_t{4} * colorCount + 2); // the colour keys and the alpha-key count
    std::vector<GradientColorKey> colorKeys;
    colorKeys.reserve(static_cast<size_t>(colorCount));
    // Ends by the number of keys, not by the parts, because the alpha keys follow in the same
    // list.
    for (size_t at = 1; colorKeys.size() < static_cast<size_t>(colorCount); at += 4)
    {
        const float time = ReadFloat(parts[at]);
        const float r = ReadFloat(parts[at + 1]);
        const float g = ReadFloat(parts[at + 2]);
        const float b = ReadFloat(parts[at + 3]);
        // The colour keys carry no alpha in this text, so it is set to 0 here; transparency comes
        // from the separate alpha keys.
        colorKeys.emplace_back(Color(r, g, b, 0.0f), time);
    }
    const size_t alphaAt = 4 * static_cast<size_t>(colorCount) + 1;
    const int32_t alphaCount = ReadInt(parts[alphaAt]);
    if (alphaCount < 0)
    {
        CannotConvert(text, "Gradient");
    }
    // For two colour keys and two alpha keys `alphaAt` is 9, so 9 + 1 + 2 * 2 = 14 parts are
    // needed. Checking before the reserve also keeps a huge count from allocating memory.
    partsFor(static_cast<int64_t>(alphaAt) + 1 + int64_t{2} * alphaCount);
    std::vector<GradientAlphaKey> alphaKeys;
    alphaKeys.reserve(static_cast<size_t>(alphaCount));
    for (size_t at = alphaAt + 1; alphaKeys.size() < static_cast<size_t>(alphaCount); at += 2)
    {
        const float time = ReadFloat(parts[at]);
        const float alpha = ReadFloat(parts[at + 1]);
        // The key takes alpha before time, the reverse of the order in the text.
        alphaKeys.emplace_back(alpha, time);
    }
    Gradient gradient;
    gradient.SetKeys(std::move(colorKeys), std::move(alphaKeys));
    return gradient;
}

bool StringParseUtility::ParseGradient(std::string_view text, std::optional<Gradient>& gradient)
{
    return TryRead(gradient, std::optional<Gradient>(),
                   [&] { return std::optional<Gradient>(ParseGradient(text)); });
}

std::string StringParseUtility::ToString(const Gradient& gradient)
{
    // One colour key (time 0, red) and one alpha key (time 0, alpha 1) print as
    // "(1,(0,1,0,0),1,(0,1))", the layout ParseGradient reads. The alpha of a colour key is not
    // printed.
    std::string text = "(" + Platform::Runtime::ToString(gradient.colorKeys().size());
    for (const GradientColorKey& key : gradient.colorKeys())
    {
        AppendKey(text, {key.time, key.color.r, key.color.g, key.color.b});
    }
    // The comma is added by hand because the count is not a key group; AppendKey writes its own
    // leading comma.
    text += "," + Platform::Runtime::ToString(gradient.alphaKeys().size());
    for (const GradientAlphaKey& key : gradient.alphaKeys())
    {
        AppendKey(text, {key.time, key.alpha});
    }
    return text + ")";
}

// ---- Text conversions and numbers with defaults ------------------------------------------------

std::vector<uint8_t> StringParseUtility::GetUTF8StringBytes(std::string_view text)
{
    // Valid text is copied as it is, and only ill-formed text goes through the repair, so the
    // bytes returned are well-formed UTF-8 either way.
    const std::string sane = Utf16::IsValidUtf8(text) ? std::string(text) : Utf16::Sanitize(text);
    return {sane.begin(), sane.end()};
}

std::string StringParseUtility::GetUTF8String(std::span<const uint8_t> bytes)
{
    // The bytes are only viewed as characters here; the returned string has its own storage and
    // does not depend on the caller's array.
    return Utf16::Sanitize(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

float StringParseUtility::FloatParse(std::string_view text, float defaultValue)
{
    // Parentheses are not trimmed here, unlike in the vector and curve texts, so "(1.5)" gives the
    // default.
    return ParseOr(text, defaultValue);
}

int32_t StringParseUtility::IntParse(std::string_view text, int32_t defaultValue)
{
    return ParseOr(text, defaultValue);
}

int64_t StringParseUtility::LongParse(std::string_view text, int64_t defaultValue)
{
    return ParseOr(text, defaultValue);
}

uint64_t StringParseUtility::UlongParse(std::string_view text, uint64_t defaultValue)
{
    return ParseOr(text, defaultValue);
}

float StringParseUtility::FloatParseListString(std::span<const std::string> items, int32_t index,
                                               float defaultValue)
{
    // A bad index and an unreadable item both give the same default, so the caller cannot tell
    // them apart.
    return ParseItemOr(items, index, defaultValue);
}

int32_t StringParseUtility::IntParseListString(std::span<const std::string> items, int32_t index,
                                               int32_t defaultValue)
{
    return ParseItemOr(items, index, defaultValue);
}

} // namespace CorvaFramework
