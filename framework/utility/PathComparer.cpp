/*
 * Forwards path equality to PathUtility::Equal, which ignores letter case and slash direction.
 */
#include "framework/utility/PathComparer.h"

#include "framework/utility/PathUtility.h"

namespace CorvaFramework
{

bool PathComparer::Equals(std::string_view x, std::string_view y) const
{
    return PathUtility::Equal(x, y);
}

} // namespace CorvaFramework
