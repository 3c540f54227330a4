/*
 * Writes a message as one line to standard error.
 */
#include "framework/utility/UtilityLog.h"

#include <cstdio>

namespace CorvaFramework
{

void UtilityLogError(std::string_view message)
{
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
}

} // namespace CorvaFramework
