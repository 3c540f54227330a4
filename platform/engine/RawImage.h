#pragma once

#include <memory>

#include "platform/engine/Graphic.h"
#include "platform/engine/Material.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/math/Rect.h"

namespace Platform::Engine
{

// A graphic that shows a whole texture as it is (no atlas, no slicing): a loaded texture, or the render
// target of a camera.
class RawImage : public Graphic
{
public:
    const std::shared_ptr<Texture2D>& Texture() const noexcept { return m_texture; }
    void SetTexture(std::shared_ptr<Texture2D> texture) noexcept
    {
        m_texture = std::move(texture);
        if (m_texture)
        {
            m_renderTarget.reset();
        }
        SetVerticesDirty();
    }
    // A camera's target shown instead of a loaded texture; setting one drops the other.
    const std::shared_ptr<RenderTexture>& RenderTarget() const noexcept { return m_renderTarget; }
    void SetRenderTarget(std::shared_ptr<RenderTexture> target) noexcept
    {
        m_renderTarget = std::move(target);
        if (m_renderTarget)
        {
            m_texture.reset();
        }
        SetVerticesDirty();
    }
    // Whether it shows anything: a loaded texture or a render target.
    bool HasTexture() const noexcept { return m_texture != nullptr || m_renderTarget != nullptr; }
    // None: the UI's default look.
    const std::shared_ptr<Material>& GetMaterial() const noexcept { return m_material; }
    void SetMaterial(std::shared_ptr<Material> material) { Change(m_material, std::move(material)); }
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
    std::shared_ptr<RenderTexture> m_renderTarget;
    std::shared_ptr<Material> m_material;
    Rect m_uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace Platform::Engine
