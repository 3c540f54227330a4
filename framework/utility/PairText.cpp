/*
 * Writes a number as text with a chosen count of significant digits, spelling the special values
 * in words and the exponent with a capital E.
 */
#include "framework/utility/PairText.h"

#include <cmath>

namespace CorvaFramework::PairText
{

std::string FormatFloat(double value, int significantDigits)
{
    if (std::isnan(value))
    {
        return "NaN";
    }
    if (std::isinf(value))
    {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    char digits[64];
    const auto result =
        std::to_chars(digits, digits + sizeof(digits), value, std::chars_format::general, significantDigits);
    std::string text(digits, result.ptr);
    // Only an exponent can hold an "e" here, because NaN and the infinities returned earlier:
    // 1e-05 becomes 1E-05.
    for (char& c : text)
    {
        if (c == 'e')
        {
            c = 'E';
        }
    }
    return text;
}

} // namespace CorvaFramework::PairText
