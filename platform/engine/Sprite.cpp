/*
 * Builds sprites through one factory that checks the texture, rectangle, scale and border before
 * it makes the object, so bad input throws std::invalid_argument and no half-filled sprite exists.
 */
#include "platform/engine/Sprite.h"

#include <cmath>
#include <stdexcept>

namespace Platform::Engine
{

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, Vector4 border)
{
    if (!texture)
    {
        throw std::invalid_argument("a sprite needs a texture");
    }
    const auto finite = [](float v) { return std::isfinite(v); };
    // Finiteness is tested explicitly because NaN would slip through the comparisons. Touching the
    // edge is allowed: in a texture 64 wide, x 32 with width 32 fits, width 33 throws.
    if (!finite(rect.x) || !finite(rect.y) || !finite(rect.width) || !finite(rect.height) || rect.x < 0 ||
        rect.y < 0 || rect.width < 0 || rect.height < 0 ||
        rect.xMax() > static_cast<float>(texture->Width()) ||
        rect.yMax() > static_cast<float>(texture->Height()))
    {
        throw std::invalid_argument("the sprite's rectangle " + rect.ToString() + " leaves its texture of " +
                                    std::to_string(texture->Width()) + "x" +
                                    std::to_string(texture->Height()));
    }
    // The negated test also rejects NaN, which a plain <= 0 would let through.
    if (!(pixelsPerUnit > 0) || !finite(pixelsPerUnit))
    {
        throw std::invalid_argument("a sprite needs pixels per unit above 0");
    }
    // Opposite borders share one side: x and z the width, y and w the height. In a width of 10, 6
    // and 4 fit, 6 and 5 throw.
    if (!(border.x >= 0 && border.y >= 0 && border.z >= 0 && border.w >= 0 &&
          border.x + border.z <= rect.width && border.y + border.w <= rect.height))
    {
        throw std::invalid_argument("the sprite's border does not fit its rectangle");
    }
    std::shared_ptr<Sprite> sprite(new Sprite());
    sprite->m_texture = std::move(texture);
    sprite->m_rect = rect;
    sprite->m_pivot = pivot;
    sprite->m_pixelsPerUnit = pixelsPerUnit;
    sprite->m_border = border;
    return sprite;
}

bool Sprite::HasBorder() const noexcept
{
    return m_border.x != 0 || m_border.y != 0 || m_border.z != 0 || m_border.w != 0;
}

} // namespace Platform::Engine
