// Stand-in until the conversion helpers' enumeration name tables exist: no member name is known, so
// enumerations read from their numbers only.
#include "framework/serialization/StringParseUtility.h"

namespace CorvaFramework
{

bool StringParseUtility::TryGetEnumMember(std::type_index, std::string_view, int64_t&)
{
    return false;
}

} // namespace CorvaFramework
