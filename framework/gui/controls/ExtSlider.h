#pragma once
// The engine slider with one hook on every value write, so that its owner hears each value written,
// the player's drags included, before the slider takes it.

#include "platform/engine/Slider.h"

#include <functional>

namespace CorvaFramework
{

class ExtSlider : public Platform::Engine::Slider
{
public:
    using OnSliderValueChange = std::function<void(float)>;

    // Called with the value as written (before the range applies), while Value() still gives the old one.
    OnSliderValueChange call;

    float Value() const override;
    void SetValue(float value) override;
};

} // namespace CorvaFramework
