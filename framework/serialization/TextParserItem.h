#pragma once

// Inline items of the mark-up: images, backgrounds, buttons and child elements placed inside a line.

#include "platform/engine/math/Color.h"

#include <cstdint>
#include <memory>
#include <string>

namespace CorvaFramework
{

class UIElement;

enum class eItemType : int32_t
{
    Image = 0,
    Emotion = 1,
    Background = 2,
    Button = 3,
    Child = 4,
};

struct Item
{
    uint32_t id = 0; // key in the item table
    eItemType type = eItemType::Image;
    int32_t x = 0; // placed position in pixels; a background keeps those of its mark
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    bool sizeDirty = false;        // the size still comes from the sprite
    uint32_t imageId = 0;          // the sprite's name is this number in decimal
    std::string text;              // a button's caption
    std::string param;             // a button's function name; a child's element id
    Platform::Engine::Color color; // tint from the text colour at placement
    std::weak_ptr<UIElement> wnd;  // the element that shows the item, set by whoever shows it
};

} // namespace CorvaFramework
