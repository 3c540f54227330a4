#pragma once

#include <memory>

#include "platform/engine/Graphic.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/math/Rect.h"

namespace Platform::Engine
{

// A graphic that shows a whole texture as it is (no atlas, no slicing).
class RawImage : public Graphic
{
public:
    const std::shared_ptr<Texture2D>& Texture() const noexcept { return m_texture; }
    void SetTexture(std::shared_ptr<Texture2D> texture) noexcept
    {
        m_texture = std::move(texture);
        SetVerticesDirty();
    }
    // The part of the texture shown, in texture coordinates (0..1, origin bottom left); the whole by default.
    const Rect& UvRect() const noexcept { return m_uvRect; }
    void SetUvRect(const Rect& rect) noexcept
    {
        m_uvRect = rect;
        SetVerticesDirty();
    }
    // Sizes the rectangle to the texture's pixels; nothing without a texture.
    void SetNativeSize();

    void DumpState(ComponentDump& out) const override;

private:
    std::shared_ptr<Texture2D> m_texture;
    Rect m_uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace Platform::Engine
