#pragma once
// Length units of entered texts: a UTF-16 unit above 127 counts 2, any other 1; in the equal mode every
// unit counts 2. Cuts keep whole code points, so a surrogate pair is kept or dropped as one and a cut
// text is always valid UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace CorvaFramework::GUIInputLength
{

// Length units of the text.
std::size_t GetStringLength(std::string_view text, bool charLengthEqually);
// The longest beginning whose length units do not exceed `length`, a literal "?" counting 2.
std::string GetStringByLength(std::string_view text, std::size_t length);
// The beginning of at most length / 2 UTF-16 units.
std::string GetStringCharLengthEquallyByLength(std::string_view text, std::size_t length);

} // namespace CorvaFramework::GUIInputLength
