/*
 * Turns numbers and booleans into text and back without consulting the locale. When a
 * floating-point value is written, ParseFormat reads the format, the value becomes a short run of
 * decimal digits (Decimal), that run is rounded once to the type's own precision, and the chosen
 * format may round it again before the append helpers lay it out. Integers skip the first rounding
 * because their digits are exact, and the hexadecimal and plain forms bypass Decimal altogether.
 * Reading trims the text, checks its grammar by hand and only then converts it, so wrong form and
 * out of range stay separate results. The two halves meet in the "R" format, which reads its own
 * short text back to decide whether it is enough. Nothing is kept between calls.
 */
#include "platform/runtime/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace Platform::Runtime
{
namespace
{

constexpr int kSinglePrecision = 7;
constexpr int kDoublePrecision = 15;
// Enough digits for any double to read back unchanged. std::to_chars counts only the digits after
// the point in scientific form, so callers pass one less.
constexpr int kLeadingDigits = 17;
constexpr int kInvariantDecimals = 2;

// A decimal number 0.d1d2...dn x 10^point; no leading or trailing zero digits, zero has no digits.
struct Decimal
{
    // 24 places hold the longest content, the 20 digits of the largest 64-bit integer. There is no
    // terminating NUL, so count is the only end mark.
    std::array<char, 24> digits{};
    int count = 0;
    // May be negative or exceed count: 0.001 is "1" with point -2, and 1500 is "15" with point 4.
    int point = 0;
    bool negative = false;
};

// Restores the Decimal rule after digits were cut or filled in. Dropping trailing zeros leaves
// point alone, because the digits are counted from the front: "1500" with point 4 becomes "15"
// with point 4.
void TrimTrailingZeros(Decimal& d)
{
    while (d.count > 0 && d.digits[d.count - 1] == '0')
        --d.count;
    if (d.count == 0)
    {
        d.point = 0;
        d.negative = false; // the runtime never writes a sign before a zero
    }
}

// Keeps `keep` significant digits, rounding half away from zero.
void RoundDigits(Decimal& d, int keep)
{
    // Fewer digits than asked for means there is nothing to round; missing places are supplied as
    // zeros when the text is written.
    if (keep >= d.count)
        return;
    // A negative count means that even the first digit lies below the rounding place, so the value
    // is under a tenth of the last kept unit. 0.004 to one decimal gives keep = -2 + 1 = -1 and
    // becomes zero. With keep = 0 the first digit still decides: 0.05 to one decimal becomes 0.1.
    if (keep < 0)
    {
        d.count = 0;
        TrimTrailingZeros(d);
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.count = keep;
    if (up)
    {
        // The carry runs left over nines, which turn into zeros and are simply cut off. If all
        // kept digits were nines, or none was kept, the result is a single 1 one place higher:
        // 9.96 at two digits goes from "996", point 1, to "1", point 2, which is 10.
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9')
            --i;
        if (i < 0)
        {
            d.digits[0] = '1';
            d.count = 1;
            ++d.point;
        }
        else
        {
            ++d.digits[i];
            d.count = i + 1;
        }
    }
    TrimTrailingZeros(d);
}

// The 17 leading digits of a finite value, which the runtime takes before any rounding. (The shortest
// text that reads back would not do: "2.000000000000005" reads back, but the value is 2.0000000000000049.)
Decimal LeadingDigits(double value)
{
    Decimal d;
    // Negative zero also compares equal to 0 and leaves here before its sign is recorded.
    if (value == 0)
        return d;
    d.negative = std::signbit(value);
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, kLeadingDigits - 1);
    // "d.dddddddddddddddde+XX"
    const char* e =
        static_cast<const char*>(std::memchr(buffer, 'e', static_cast<std::size_t>(written.ptr - buffer)));
    d.digits[0] = buffer[0];
    d.count = 1;
    if (e - buffer > 2)
    {
        std::memcpy(d.digits.data() + 1, buffer + 2, static_cast<std::size_t>(e - buffer - 2));
        d.count = static_cast<int>(e - buffer - 1);
    }
    const char* p = e + 1;
    // std::from_chars takes a leading minus but not a plus, so the plus has to be skipped.
    if (*p == '+')
        ++p;
    int exponent = 0;
    std::from_chars(p, written.ptr, exponent);
    // Scientific form has one digit before the point and Decimal has none, hence the extra one:
    // 1.25e+03 is 0.125 x 10^4.
    d.point = exponent + 1;
    TrimTrailingZeros(d);
    return d;
}

// A float's 17 leading digits rounded half away from zero to 7, taken from its 9 correctly rounded
// digits (a third of the work). Digits 8 and 9 decide the rounding unless they are "49" or "50": then
// the 9-digit rounding may have hidden which side of the tie the value lies, and false is returned so
// the caller takes the 17-digit path. "48" and below means the value's tail is below 485 (thousandths
// of digit 7) and "51" and above means it is at least 505, so the 17-digit decimal rounds the same way.
bool SingleDigitsFast(float value, Decimal& d)
{
    constexpr int kFastDigits = kSinglePrecision + 2;
    char buffer[24];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, kFastDigits - 1);
    // "d.dddddddde[+-]XX": 9 digits, the exponent from offset 11.
    const char tail8 = buffer[kSinglePrecision + 1];
    const char tail9 = buffer[kSinglePrecision + 2];
    // d has not been touched at this point, so the caller can fill it from scratch.
    if ((tail8 == '4' && tail9 == '9') || (tail8 == '5' && tail9 == '0'))
        return false;
    d.negative = std::signbit(value);
    d.digits[0] = buffer[0];
    std::memcpy(d.digits.data() + 1, buffer + 2, kSinglePrecision - 1);
    d.count = kSinglePrecision;
    // Nine digits and the point fill offsets 0 to 9, the 'e' is at 10 and the exponent's sign,
    // which std::to_chars always writes, is at 11.
    const char* p = buffer + kFastDigits + 2;
    const bool negativeExponent = *p == '-';
    int exponent = 0;
    for (++p; p != written.ptr; ++p)
        exponent = exponent * 10 + (*p - '0');
    d.point = (negativeExponent ? -exponent : exponent) + 1;
    // Digit 8 decides, as it does for the 17 leading digits.
    d.digits[kSinglePrecision] = tail8;
    // The eighth digit is kept just long enough for RoundDigits to decide on it. 0.1f gives
    // "1.00000001e-01": digit 8 is '0', so the result is "1" with point 0.
    d.count = kSinglePrecision + 1;
    RoundDigits(d, kSinglePrecision);
    return true;
}

// Exact digits of an integer, with the decimal point behind the last one: 1200 is stored as "12"
// with point 4. Zero keeps the empty digit run that Decimal requires.
Decimal IntegerDigits(std::uint64_t magnitude, bool negative)
{
    Decimal d;
    if (magnitude == 0)
        return d;
    const auto written = std::to_chars(d.digits.data(), d.digits.data() + d.digits.size(), magnitude);
    d.count = static_cast<int>(written.ptr - d.digits.data());
    d.point = d.count;
    d.negative = negative;
    TrimTrailingZeros(d);
    return d;
}

// Positions outside the stored run read as '0', on both sides. This brings back trimmed trailing
// zeros, and also the zeros after the point in small values: for 0.05 (point -1) the first decimal
// is index -1 and the second is index 0.
char DigitAt(const Decimal& d, int index)
{
    return index >= 0 && index < d.count ? d.digits[index] : '0';
}

// Writes at least two exponent digits, as in "E-05" and "E+10"; a three-digit exponent such as
// "E+100" is written in full.
void AppendExponent(std::string& out, int exponent, char letter)
{
    out += letter;
    out += exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10)
        out += '0';
    char buffer[8];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    out.append(buffer, written.ptr);
}

// The general form of a decimal already rounded to at most `precision` digits.
void AppendGeneral(std::string& out, const Decimal& d, int precision, char exponentLetter)
{
    // Zero has no first digit to print, so it must be handled before the layouts below.
    if (d.count == 0)
    {
        out += '0';
        return;
    }
    if (d.negative)
        out += '-';
    // The exponent of the d.ddd form. 0.0001 has point -3 and exponent -4 and stays plain; 0.00001
    // has exponent -5 and is written "1E-05".
    const int exponent = d.point - 1;
    if (exponent >= precision || exponent < -4)
    {
        out += d.digits[0];
        if (d.count > 1)
        {
            out += '.';
            out.append(d.digits.data() + 1, d.count - 1);
        }
        AppendExponent(out, exponent, exponentLetter);
        return;
    }
    if (d.point <= 0)
    {
        out += "0.";
        out.append(static_cast<std::size_t>(-d.point), '0');
        out.append(d.digits.data(), d.count);
        return;
    }
    // DigitAt refills trimmed zeros, so "12" with point 4 prints as 1200.
    for (int i = 0; i < d.point; ++i)
        out += DigitAt(d, i);
    if (d.count > d.point)
    {
        out += '.';
        out.append(d.digits.data() + d.point, d.count - d.point);
    }
}

// Integer digits (at least minInteger of them), then between minDecimals and maxDecimals decimals.
void AppendFixed(std::string& out, Decimal d, int minInteger, int minDecimals, int maxDecimals)
{
    // Turns a number of decimals into a number of significant digits; the result may be zero or
    // negative for small values. Rounding comes before everything else because it can clear the
    // sign or move the point: 9.96 with one decimal becomes "1", point 2, and prints "10.0", while
    // -0.04 prints "0.0".
    RoundDigits(d, d.point + maxDecimals);
    if (d.negative)
        out += '-';
    // A value below one has no integer digits of its own, so only minInteger puts a zero before
    // the point. With a minimum of 0, 0.5 prints ".5".
    const int integerDigits = d.point > 0 ? d.point : 0;
    for (int i = integerDigits; i < minInteger; ++i)
        out += '0';
    for (int i = 0; i < integerDigits; ++i)
        out += DigitAt(d, i);
    // RoundDigits has already limited this to maxDecimals. It is negative when trailing integer
    // zeros were trimmed, and the minimum then takes over.
    int decimals = d.count - d.point;
    if (decimals < minDecimals)
        decimals = minDecimals;
    if (decimals > 0)
    {
        out += '.';
        for (int i = 0; i < decimals; ++i)
            out += DigitAt(d, d.point + i);
    }
}

// A parsed format string: a standard specifier with its precision (-1 when left out), or a custom
// pattern of '#', '0' and one '.'.
struct FormatSpec
{
    char kind = 'G'; // upper-case specifier, or 'C' for a custom pattern
    bool lower = false;
    // -1 is kept apart from 0 because "F0" asks for no decimals while a plain "F" gets the default
    // number.
    int precision = -1;
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
};

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Splits at the first '.'. A second one ends up in the decimals part and is rejected there, like
// any character other than '0' and '#'.
FormatSpec ParseCustom(std::string_view format)
{
    FormatSpec spec;
    spec.kind = 'C';
    const std::size_t dot = format.find('.');
    const std::string_view integer = format.substr(0, dot);
    const std::string_view decimals =
        dot == std::string_view::npos ? std::string_view{} : format.substr(dot + 1);
    for (char c : integer)
        if (c != '0' && c != '#')
            throw FormatException(FormatException::kBadSpecifier);
    for (char c : decimals)
        if (c != '0' && c != '#')
            throw FormatException(FormatException::kBadSpecifier);
    // Every place from the leftmost '0' to the point is mandatory, even if a '#' follows it: "#0"
    // needs one integer digit and "0#" two. Decimals mirror this with the rightmost '0', so "0.0#"
    // writes at least one decimal and at most two.
    const std::size_t firstZero = integer.find('0');
    spec.minInteger = firstZero == std::string_view::npos ? 0 : static_cast<int>(integer.size() - firstZero);
    const std::size_t lastZero = decimals.rfind('0');
    spec.minDecimals = lastZero == std::string_view::npos ? 0 : static_cast<int>(lastZero + 1);
    spec.maxDecimals = static_cast<int>(decimals.size());
    return spec;
}

FormatSpec ParseFormat(std::string_view format)
{
    FormatSpec spec;
    if (format.empty())
        return spec;
    // A standard specifier is one letter and up to two digits. Longer forms such as "F100" fall
    // through to ParseCustom, which throws at the letter.
    const bool standard = IsAsciiLetter(format[0]) && format.size() <= 3 &&
                          (format.size() < 2 || IsDigit(format[1])) &&
                          (format.size() < 3 || IsDigit(format[2]));
    if (!standard)
        return ParseCustom(format);
    spec.lower = format[0] >= 'a';
    spec.kind = static_cast<char>(spec.lower ? format[0] - ('a' - 'A') : format[0]);
    if (format.size() > 1)
    {
        // Must start from 0 here, since accumulating onto the -1 default would read "F2" as -8.
        spec.precision = 0;
        for (char c : format.substr(1))
            spec.precision = spec.precision * 10 + (c - '0');
    }
    return spec;
}

// Digits kept before any format rounds further, as the runtime keeps them.
int InitialPrecision(const FormatSpec& spec, int defaultPrecision)
{
    // "R" needs the two extra digits in case its short form does not read back. "G" with a larger
    // precision gets at most the same two: a float keeps 8 digits for "G8" and 9 for "G20".
    if (spec.kind == 'R')
        return defaultPrecision + 2;
    if (spec.kind == 'G' && spec.precision > defaultPrecision)
        return std::min(defaultPrecision + 2, spec.precision);
    return defaultPrecision;
}

// Writes a decimal under a format that every number kind shares (general, fixed, custom).
void AppendDecimal(std::string& out, Decimal d, const FormatSpec& spec, int generalPrecision)
{
    switch (spec.kind)
    {
    case 'G':
    {
        // "G0" counts as no precision given. The value also sets where the exponent form starts,
        // so the integer 1234 under "G2" becomes "1.2E+03".
        const int precision = spec.precision > 0 ? spec.precision : generalPrecision;
        RoundDigits(d, precision);
        AppendGeneral(out, d, precision, spec.lower ? 'e' : 'E');
        return;
    }
    case 'F':
    {
        const int decimals = spec.precision >= 0 ? spec.precision : kInvariantDecimals;
        AppendFixed(out, d, 1, decimals, decimals);
        return;
    }
    case 'C':
        AppendFixed(out, d, spec.minInteger, spec.minDecimals, spec.maxDecimals);
        return;
    default:
        // Reached by standard specifiers with no layout here, among them "D" or "X" on a
        // floating-point value and "R" on an integer.
        throw FormatException(FormatException::kBadSpecifier);
    }
}

// Common path for float and double. The format is parsed before NaN and infinity are looked at, so
// a malformed pattern throws for those values too.
template <class Float>
void AppendFloating(std::string& out, Float value, std::string_view format, bool allowFast = true)
{
    constexpr int defaultPrecision = sizeof(Float) == 4 ? kSinglePrecision : kDoublePrecision;
    const FormatSpec spec = ParseFormat(format);
    if (std::isnan(value))
    {
        out += "NaN";
        return;
    }
    if (std::isinf(value))
    {
        out += value < 0 ? "-Infinity" : "Infinity";
        return;
    }
    const int initialPrecision = InitialPrecision(spec, defaultPrecision);
    Decimal d;
    if constexpr (sizeof(Float) == 4)
    {
        // The fast path yields exactly 7 digits, already rounded, so it serves only formats that
        // start from 7. "R" and "G8" or above need more and take the 17-digit path, as does a
        // value whose tail is too close to a tie.
        if (!allowFast || initialPrecision != kSinglePrecision || value == 0 || !SingleDigitsFast(value, d))
        {
            d = LeadingDigits(static_cast<double>(value));
            RoundDigits(d, initialPrecision);
        }
    }
    else
    {
        d = LeadingDigits(value);
        RoundDigits(d, initialPrecision);
    }
    if (spec.kind != 'R')
    {
        AppendDecimal(out, d, spec, defaultPrecision);
        return;
    }
    // Round trip: the short form when it reads back as the same value, else two digits more.
    Decimal shortForm = d;
    // d stays at the longer precision while the copy is shortened. For a double holding 0.1 + 0.2,
    // the 15-digit text "0.3" reads back as another value, so the 17-digit "0.30000000000000004"
    // is written.
    RoundDigits(shortForm, defaultPrecision);
    std::string text;
    AppendGeneral(text, shortForm, defaultPrecision, 'E');
    Float back{};
    // The short text can even overflow: the largest double rounds up to 1.79769313486232E+308,
    // which is out of range, so the Ok test also selects the long form.
    if (ReadNumber(text, back) == ParseResult::Ok && back == value)
    {
        out += text;
        return;
    }
    AppendGeneral(out, d, defaultPrecision + 2, 'E');
}

// Precision is a minimum width filled with zeros and never cuts digits. std::to_chars writes
// lower-case letters, so upper case is made here; characters below 'a' are the decimal digits and
// stay as they are.
void AppendHexadecimal(std::string& out, std::uint64_t bits, const FormatSpec& spec)
{
    char buffer[20];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, bits, 16);
    const int length = static_cast<int>(written.ptr - buffer);
    for (int i = length; i < spec.precision; ++i)
        out += '0';
    for (const char* p = buffer; p != written.ptr; ++p)
        out += spec.lower || *p < 'a' ? *p : static_cast<char>(*p - ('a' - 'A'));
}

// Takes the value twice: magnitude and sign for the decimal forms, and the raw two's complement
// bits for hexadecimal.
void AppendIntegerDigits(std::string& out, std::uint64_t magnitude, bool negative, int byteWidth,
                         std::uint64_t bits, std::string_view format)
{
    if (format.empty())
    {
        if (negative)
            out += '-';
        char buffer[24];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
        out.append(buffer, written.ptr);
        return;
    }
    const FormatSpec spec = ParseFormat(format);
    if (spec.kind == 'X')
    {
        // Sign extension to 64 bits filled the upper bytes, and the mask cuts them off: a 16-bit
        // -1 prints "FFFF". Eight bytes need their own case because shifting a 64-bit value by 64
        // is undefined.
        const std::uint64_t mask =
            byteWidth >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * byteWidth)) - 1;
        AppendHexadecimal(out, bits & mask, spec);
        return;
    }
    // The precision counts digits only, not the sign: -5 under "D3" is "-005".
    if (spec.kind == 'D')
    {
        if (negative)
            out += '-';
        char buffer[24];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
        for (int i = static_cast<int>(written.ptr - buffer); i < spec.precision; ++i)
            out += '0';
        out.append(buffer, written.ptr);
        return;
    }
    // Integers are exact: no digit limit before the general form applies its precision.
    constexpr int kAllDigits = 32;
    // 32 exceeds the 20 digits a 64-bit integer can have, so the exponent form appears only when
    // the format itself names a small enough precision.
    AppendDecimal(out, IntegerDigits(magnitude, negative), spec, kAllDigits);
}

// --- reading ---

bool IsNumberWhite(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// NULs are removed before trailing white space, so "12 " followed by NULs reads as 12. A NUL with
// white space after it stays in the text, and the scanners reject it.
std::string_view TrimNumber(std::string_view text)
{
    while (!text.empty() && IsNumberWhite(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && text.back() == '\0')
        text.remove_suffix(1);
    while (!text.empty() && IsNumberWhite(text.back()))
        text.remove_suffix(1);
    return text;
}

// Sign and digits of an integer text; false when the text has another form.
bool ScanInteger(std::string_view text, bool& negative, std::uint64_t& magnitude, bool& tooLarge)
{
    text = TrimNumber(text);
    negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
    {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Rejects an empty text and a lone sign. magnitude and tooLarge are not set on this path.
    if (text.empty())
        return false;
    magnitude = 0;
    tooLarge = false;
    constexpr std::uint64_t kLimit = std::numeric_limits<std::uint64_t>::max();
    for (char c : text)
    {
        if (!IsDigit(c))
            return false;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, so the sum cannot wrap. With 1844674407370955161 collected, a
        // next digit of 5 still fits and a 6 does not. The loop goes on after an overflow because
        // a later non-digit must still make the text malformed; magnitude means nothing once
        // tooLarge is set.
        if (magnitude > (kLimit - digit) / 10)
            tooLarge = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    return true;
}

// Moves pos past a run of digits and tells whether there was at least one.
bool ScanDigits(std::string_view text, std::size_t& pos)
{
    const std::size_t start = pos;
    while (pos < text.size() && IsDigit(text[pos]))
        ++pos;
    return pos > start;
}

// Checks the float grammar and tells whether a value out of range is a large one (else a tiny one).
bool ScanFloat(std::string_view text, bool& large)
{
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    const std::size_t integerStart = pos;
    const bool integerDigits = ScanDigits(text, pos);
    const std::size_t integerEnd = pos;
    bool fractionDigits = false;
    std::size_t fractionStart = pos;
    if (pos < text.size() && text[pos] == '.')
    {
        fractionStart = ++pos;
        fractionDigits = ScanDigits(text, pos);
    }
    const std::size_t fractionEnd = pos;
    // Digits on one side of the point are enough: "5." and ".5" pass, "." does not.
    if (!integerDigits && !fractionDigits)
        return false;
    long exponent = 0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E'))
    {
        ++pos;
        bool negativeExponent = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            negativeExponent = text[pos++] == '-';
        const std::size_t exponentStart = pos;
        if (!ScanDigits(text, pos))
            return false;
        // The cap keeps the sum from overflowing long, however many exponent digits the text has.
        for (std::size_t i = exponentStart; i < pos; ++i)
            exponent = std::min(exponent * 10 + (text[i] - '0'), 100000L);
        if (negativeExponent)
            exponent = -exponent;
    }
    if (pos != text.size())
        return false;
    // Decimal magnitude: the position of the first non-zero digit relative to the point.
    long magnitude = 0;
    // Leading zeros carry no size. "12.5" gives 2, while "0.001" gives -2 for the two zeros after
    // the point. Adding the exponent tells "1e400" (401, large) from "0.001e-400" (-402, tiny).
    std::size_t i = integerStart;
    while (i < integerEnd && text[i] == '0')
        ++i;
    if (i < integerEnd)
    {
        magnitude = static_cast<long>(integerEnd - i);
    }
    else
    {
        std::size_t j = fractionStart;
        while (j < fractionEnd && text[j] == '0')
            ++j;
        magnitude = -static_cast<long>(j - fractionStart);
    }
    large = magnitude + exponent > 0;
    return true;
}

template <class Float> ParseResult ReadFloating(std::string_view text, Float& value)
{
    text = TrimNumber(text);
    bool large = false;
    if (!ScanFloat(text, large))
    {
        // The three words are matched only after the number grammar failed, and in this exact
        // spelling; "+Infinity" and "-NaN" are malformed. The scan also keeps out words such as
        // "inf" that std::from_chars would accept by itself.
        if (text == "NaN")
            value = std::numeric_limits<Float>::quiet_NaN();
        else if (text == "Infinity")
            value = std::numeric_limits<Float>::infinity();
        else if (text == "-Infinity")
            value = -std::numeric_limits<Float>::infinity();
        else
            return ParseResult::BadFormat;
        return ParseResult::Ok;
    }
    // The scan found at least one digit, so the text is not empty here.
    const bool negative = text.front() == '-';
    // std::from_chars does not accept a leading plus.
    if (text.front() == '+')
        text.remove_prefix(1);
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // std::from_chars reports too large and too small with the same code and leaves value
    // unchanged, so the scan's answer chooses between them. A tiny negative number becomes
    // negative zero.
    if (result.ec == std::errc::result_out_of_range)
    {
        if (large)
            return ParseResult::Overflow;
        value = negative ? -Float{0} : Float{0};
        return ParseResult::Ok;
    }
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size())
        return ParseResult::BadFormat;
    if (std::isinf(value))
        return ParseResult::Overflow;
    return ParseResult::Ok;
}

// Length of the Unicode white-space character (or NUL) starting at text[pos]; 0 when there is none.
std::size_t WhiteLength(std::string_view text, std::size_t pos)
{
    // pos must lie inside the text.
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c == 0 || IsNumberWhite(static_cast<char>(c)))
        return 1;
    // Reads past the end as 0, so a sequence cut short at the end of the text is not mistaken for
    // a whole character.
    auto at = [&](std::size_t i)
    { return pos + i < text.size() ? static_cast<unsigned char>(text[pos + i]) : 0u; };
    if (c == 0xC2 && (at(1) == 0x85 || at(1) == 0xA0))
        return 2;
    if (c == 0xE1 && at(1) == 0x9A && at(2) == 0x80) // U+1680
        return 3;
    // The 0 for a missing third byte also passes the "<= 0x8A" test, which is why the return
    // checks for at least 0x80 again.
    if (c == 0xE2 && at(1) == 0x80 && (at(2) <= 0x8A || at(2) == 0xA8 || at(2) == 0xA9 || at(2) == 0xAF))
        return at(2) >= 0x80 ? 3 : 0;                // U+2000..U+200A, U+2028, U+2029, U+202F
    if (c == 0xE2 && at(1) == 0x81 && at(2) == 0x9F) // U+205F
        return 3;
    if (c == 0xE3 && at(1) == 0x80 && at(2) == 0x80) // U+3000
        return 3;
    return 0;
}

std::string_view TrimUnicodeWhite(std::string_view text)
{
    while (!text.empty())
    {
        const std::size_t n = WhiteLength(text, 0);
        if (n == 0)
            break;
        text.remove_prefix(n);
    }
    // UTF-8 cannot be read backwards directly, so this tries starts one, two and three bytes
    // before the end and accepts one only if the white-space character found there ends exactly at
    // the end of the text. Each removal starts another round.
    bool trimmed = true;
    while (trimmed && !text.empty())
    {
        trimmed = false;
        for (std::size_t n = 1; n <= 3 && n <= text.size(); ++n)
        {
            if (WhiteLength(text, text.size() - n) == n)
            {
                text.remove_suffix(n);
                trimmed = true;
                break;
            }
        }
    }
    return text;
}

// Folds ASCII letters only; other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view text, std::string_view word)
{
    if (text.size() != word.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
        char w = word[i];
        if (w >= 'A' && w <= 'Z')
            w = static_cast<char>(w + ('a' - 'A'));
        if (c != w)
            return false;
    }
    return true;
}

} // namespace

void AppendNumber(std::string& out, float value, std::string_view format)
{
    AppendFloating(out, value, format);
}

// Runs the same code as AppendNumber with the fast path off, so any difference between their
// results comes from SingleDigitsFast.
void Detail::AppendSingleFromLeadingDigits(std::string& out, float value, std::string_view format)
{
    AppendFloating(out, value, format, false);
}

void AppendNumber(std::string& out, double value, std::string_view format)
{
    AppendFloating(out, value, format);
}

void AppendInteger(std::string& out, std::int64_t value, int byteWidth, std::string_view format)
{
    const std::uint64_t bits = static_cast<std::uint64_t>(value);
    // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose magnitude
    // 9223372036854775808 does not fit a signed type.
    const std::uint64_t magnitude = value < 0 ? ~bits + 1 : bits;
    AppendIntegerDigits(out, magnitude, value < 0, byteWidth, bits, format);
}

void AppendInteger(std::string& out, std::uint64_t value, int byteWidth, std::string_view format)
{
    AppendIntegerDigits(out, value, false, byteWidth, value, format);
}

void AppendBoolean(std::string& out, bool value)
{
    out += value ? "True" : "False";
}

std::string ToString(bool value)
{
    return value ? "True" : "False";
}

// The empty format leaves FormatSpec at its defaults, which is the general form with the type's
// own precision.
std::string ToString(float value)
{
    std::string out;
    AppendFloating(out, value, {});
    return out;
}

std::string ToString(double value)
{
    std::string out;
    AppendFloating(out, value, {});
    return out;
}

std::string ToString(float value, std::string_view format)
{
    std::string out;
    AppendFloating(out, value, format);
    return out;
}

std::string ToString(double value, std::string_view format)
{
    std::string out;
    AppendFloating(out, value, format);
    return out;
}

ParseResult ReadNumber(std::string_view text, float& value)
{
    return ReadFloating(text, value);
}

ParseResult ReadNumber(std::string_view text, double& value)
{
    return ReadFloating(text, value);
}

// Bounds are compared as distances from zero, so the range has to include zero. value is written
// only on success.
ParseResult ReadInteger(std::string_view text, std::int64_t min, std::int64_t max, std::int64_t& value)
{
    bool negative = false;
    bool tooLarge = false;
    std::uint64_t magnitude = 0;
    if (!ScanInteger(text, negative, magnitude, tooLarge))
        return ParseResult::BadFormat;
    // The negative side may reach one further than the positive: with min -128 and max 127, "-128"
    // passes and "-129" overflows.
    const std::uint64_t limit =
        negative ? ~static_cast<std::uint64_t>(min) + 1 : static_cast<std::uint64_t>(max);
    if (tooLarge || magnitude > limit)
        return ParseResult::Overflow;
    value = negative ? static_cast<std::int64_t>(~magnitude + 1) : static_cast<std::int64_t>(magnitude);
    return ParseResult::Ok;
}

ParseResult ReadUnsigned(std::string_view text, std::uint64_t max, std::uint64_t& value)
{
    bool negative = false;
    bool tooLarge = false;
    std::uint64_t magnitude = 0;
    if (!ScanInteger(text, negative, magnitude, tooLarge))
        return ParseResult::BadFormat;
    // A minus sign is well formed here, so "-1" is an overflow rather than a bad format, and "-0"
    // reads as 0.
    if (tooLarge || magnitude > max || (negative && magnitude != 0))
        return ParseResult::Overflow;
    value = magnitude;
    return ParseResult::Ok;
}

// value keeps its old content when the text is neither word.
bool ReadBoolean(std::string_view text, bool& value)
{
    text = TrimUnicodeWhite(text);
    if (EqualsIgnoreCase(text, "True"))
        value = true;
    else if (EqualsIgnoreCase(text, "False"))
        value = false;
    else
        return false;
    return true;
}

namespace Detail
{
// Every path throws. typeName brings its own article, giving for example "too small for an
// Int32."; a boolean has no range, so its message is chosen first, whatever the result says.
void ThrowReadError(ParseResult result, bool isBoolean, std::string_view typeName)
{
    if (isBoolean)
        throw FormatException("String was not recognized as a valid Boolean.");
    if (result == ParseResult::Overflow)
        throw OverflowException("Value was either too large or too small for " + std::string(typeName) + ".");
    throw FormatException();
}
} // namespace Detail

} // namespace Platform::Runtime
