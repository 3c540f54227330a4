#pragma once

#include <string_view>

namespace CorvaFramework
{

// The one place where the general utilities write their error lines.
void UtilityLogError(std::string_view message);

} // namespace CorvaFramework
