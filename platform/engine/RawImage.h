#pragma once

#include <memory>

#include "platform/engine/Graphic.h"
#include "platform/engine/Texture2D.h"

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

    void DumpState(ComponentDump& out) const override;

private:
    std::shared_ptr<Texture2D> m_texture;
};

} // namespace Platform::Engine
