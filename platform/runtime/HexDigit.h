#pragma once
// The one reader of a hexadecimal digit (escapes in paths and JSON, byte texts, number forms, hashes).

namespace Platform::Runtime
{

// The digit's value for 0-9, a-f and A-F; -1 for anything else.
constexpr int HexDigitValue(char32_t unit) noexcept
{
    if (unit >= U'0' && unit <= U'9')
    {
        return static_cast<int>(unit - U'0');
    }
    if (unit >= U'a' && unit <= U'f')
    {
        return static_cast<int>(unit - U'a') + 10;
    }
    if (unit >= U'A' && unit <= U'F')
    {
        return static_cast<int>(unit - U'A') + 10;
    }
    return -1;
}

} // namespace Platform::Runtime
