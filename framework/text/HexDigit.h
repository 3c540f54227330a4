#pragma once
// The framework's name for the one hexadecimal digit reader.

#include "platform/runtime/HexDigit.h"

namespace CorvaFramework
{

using Platform::Runtime::HexDigitValue;

} // namespace CorvaFramework
