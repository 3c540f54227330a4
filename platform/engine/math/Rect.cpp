/*
 * Formats a rectangle as its corner and size, two decimals each, not its maximum edges.
 */
#include "platform/engine/math/Rect.h"

#include "platform/runtime/Format.h"

namespace Platform::Engine
{

std::string Rect::ToString() const
{
    return Runtime::Format("(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})", x, y, width, height);
}

} // namespace Platform::Engine
