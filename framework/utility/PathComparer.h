#pragma once

#include <cstddef>
#include <string_view>

namespace CorvaFramework
{

// Equality of path texts by PathUtility::Equal, for keyed containers; it serves as both their hash and
// their equality. Every text hashes alike, so a hashed container compares its entries one by one.
class PathComparer
{
public:
    bool Equals(std::string_view x, std::string_view y) const;
    int GetHashCode(std::string_view) const { return 0; }

    std::size_t operator()(std::string_view) const { return 0; }
    bool operator()(std::string_view x, std::string_view y) const { return Equals(x, y); }
};

} // namespace CorvaFramework
