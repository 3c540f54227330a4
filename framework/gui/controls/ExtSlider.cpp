#include "framework/gui/controls/ExtSlider.h"

namespace CorvaFramework
{

float ExtSlider::Value() const
{
    return Slider::Value();
}

void ExtSlider::SetValue(float value)
{
    if (call)
    {
        // A copy: the owner may replace the hook while it runs.
        const OnSliderValueChange hook = call;
        hook(value);
    }
    Slider::SetValue(value);
}

} // namespace CorvaFramework
