/*
 * Reads a colour from text by counting its comma-separated parts: three or four parts are scaled
 * from bytes, and for other counts the whole text goes to FloatFields.
 */
#include "framework/serialization/ColorListText.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "framework/serialization/FloatFieldsSerialize.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework::ColorListText
{

namespace
{

float ColorByte(std::string_view part)
{
    float value = 0.0f;
    if (!Platform::Runtime::TryParse(part, value))
    {
        throw std::invalid_argument("StringToColor: a colour part is not a number");
    }
    // The result is not clamped: 51 gives 0.2 and 510 gives 2.
    return value / 255.0f;
}

} // namespace

Platform::Engine::Color Parse(std::string_view text)
{
    if (text.empty())
    {
        return {1.0f, 1.0f, 1.0f, 1.0f};
    }
    std::vector<std::string_view> parts;
    // Empty parts count too: "255,0,0," has four parts, the last one empty, and so takes the
    // four-part form.
    for (std::size_t start = 0;;)
    {
        const std::size_t comma = text.find(',', start);
        parts.push_back(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
        {
            break;
        }
        start = comma + 1;
    }
    if (parts.size() == 4)
    {
        return {ColorByte(parts[0]), ColorByte(parts[1]), ColorByte(parts[2]), ColorByte(parts[3])};
    }
    if (parts.size() == 3)
    {
        return {ColorByte(parts[0]), ColorByte(parts[1]), ColorByte(parts[2]), 1.0f};
    }
    std::array<float, 4> values{};
    FloatFields::FromString(values, text);
    // These values are returned as FromString left them, without a division by 255.
    return {values[0], values[1], values[2], values[3]};
}

} // namespace CorvaFramework::ColorListText
