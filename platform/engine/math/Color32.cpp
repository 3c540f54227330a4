#include "platform/engine/math/Color32.h"

#include <cmath>

#include "platform/engine/math/Mathf.h"
#include "platform/runtime/Format.h"

namespace Platform::Engine
{
namespace
{

std::uint8_t ToByte(float channel)
{
    if (std::isnan(channel))
        return 0; // a float-to-byte cast of NaN is undefined here; the engine's gives 0
    return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(channel) * 255.0f));
}

} // namespace

Color32::Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32::operator Color() const
{
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

std::string Color32::ToString() const
{
    return Runtime::Format("RGBA({0}, {1}, {2}, {3})", r, g, b, a);
}

} // namespace Platform::Engine
