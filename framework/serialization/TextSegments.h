#pragma once

// Splitting of UTF-8 text at separator characters, shared by the splitting utility and the
// mark-up parser.

#include <string_view>
#include <vector>

namespace CorvaFramework::TextSegments
{

// The pieces between occurrences of any character of `separators` (each UTF-8 character of it is one
// separator), in order, empty pieces kept: n separators found give n + 1 pieces.
std::vector<std::string_view> SplitAny(std::string_view text, std::string_view separators);

// As SplitAny, without the empty pieces.
std::vector<std::string_view> SplitAnyNonEmpty(std::string_view text, std::string_view separators);

} // namespace CorvaFramework::TextSegments
