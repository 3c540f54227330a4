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
    // Sizes the rectangle to the texture's pixels; nothing without a texture.
    void SetNativeSize();
    // The part of the texture shown, in texture coordinates (origin bottom left); the whole by default.
    Rect UvRect() const noexcept { return m_uvRect; }
    void SetUvRect(Rect uvRect) noexcept
    {
        m_uvRect = uvRect;
        SetVerticesDirty();
    }

    void DumpState(ComponentDump& out) const override;

private:
    std::shared_ptr<Texture2D> m_texture;
    Rect m_uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace Platform::Engine
