#pragma once

#include "platform/engine/Texture2D.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector4.h"

#include <memory>
#include <string>

namespace Platform::Engine
{

// A rectangle of a texture that UI images show: its pixels, a pivot (normalised in the rectangle), its
// pixels per unit and a border (left, bottom, right, top pixels) that sliced images keep unstretched.
// Shared by the images that show it and by the atlas that made it.
class Sprite
{
public:
    // Throws std::invalid_argument without a texture, for a rectangle that leaves the texture, pixels per
    // unit not above 0, or a border that is negative or wider or higher than the rectangle.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                          float pixelsPerUnit = 100.0f, Vector4 border = {});

    const std::string& Name() const noexcept { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::shared_ptr<Texture2D>& Texture() const noexcept { return m_texture; }
    Rect GetRect() const noexcept { return m_rect; }
    Vector2 Pivot() const noexcept { return m_pivot; }
    float PixelsPerUnit() const noexcept { return m_pixelsPerUnit; }
    Vector4 Border() const noexcept { return m_border; }
    bool HasBorder() const noexcept;

private:
    Sprite() = default;

    std::string m_name;
    std::shared_ptr<Texture2D> m_texture;
    Rect m_rect;
    Vector2 m_pivot;
    float m_pixelsPerUnit = 100.0f;
    Vector4 m_border;
};

} // namespace Platform::Engine
