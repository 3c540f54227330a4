#pragma once
// The name of a voice clip: it becomes a file name in the voice folder, the end of a download address
// and the field of a chat record link, so the module and the chat gate hold it to one rule.

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace CorvaFramework::ClipName
{

inline constexpr std::size_t MaxBytes = 128;

// 1 to MaxBytes of A-Z a-z 0-9 '.' '_' '-', not starting with a dot (so never "." or ".."): a plain file
// name, used as it is in a path, an address and a link. The module's own time-stamp names are of this
// kind.
constexpr bool IsValid(std::string_view name)
{
    return !name.empty() && name.size() <= MaxBytes && name.front() != '.' &&
           std::all_of(name.begin(), name.end(),
                       [](char c)
                       {
                           return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                  (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
                       });
}

} // namespace CorvaFramework::ClipName
